// The question and notice dialogs and the dialog service with its test answers.
#include "app/DialogService.h"
#include "support/Controls.h"
#include "support/ProgramStateGuard.h"
#include "support/RecordingLog.h"
#include "support/TempDir.h"
#include "ui/QtTranslations.h"
#include "ui/WhenShown.h"
#include "ui/dialogs/CDialogPresenter.h"
#include "ui/dialogs/CNoticeDlg.h"
#include "ui/dialogs/CQuestionDlg.h"

#include <QAbstractProxyModel>
#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QThread>
#include <QTreeView>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

namespace
{

// FindControl gives a reference; a pointer suits the QTest calls that click the button.
QPushButton *Button(QDialog *dialog, int id)
{
    return &FindControl<QPushButton>(*dialog, id);
}

// Runs the real windows.
struct RealDialogs : ::testing::Test {
    // Windows are really shown only with unattended mode off and CDialogPresenter installed as the
    // presenter.
    RealDialogs()
    {
        DialogService::SetUnattended(false);
        CDialogPresenter::Install();
    }
    // Members are built before the constructor body runs, so the guard records the state before
    // unattended mode is switched off.
    ProgramStateGuard guard;
};

TEST_F(RealDialogs, QuestionAnswersYesNoOrClosed)
{
    struct Case {
        const char *action;
        Answer result;
    };
    // Escape and closing the window both count as Closed, never No; Enter picks Yes.
    const Case cases[] = {{"yes", Answer::Yes},
                          {"no", Answer::No},
                          {"escape", Answer::Closed},
                          {"close", Answer::Closed},
                          {"enter", Answer::Yes}};
    for (const Case &c : cases) {
        QString seenTitle, seenQuestion;
        bool onTop = false;
        const std::string action = c.action;
        // The callback runs while the dialog is open; it reads the title, question and on-top flag
        // before acting, because the action ends the dialog.
        WhenShown([&](QDialog *dialog) {
            auto *question = qobject_cast<CQuestionDlg *>(dialog);
            ASSERT_NE(question, nullptr);
            seenTitle = question->windowTitle();
            seenQuestion = question->Question();
            onTop = question->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            if (action == "yes")
                QTest::mouseClick(Button(question, CQuestionDlg::YesId), Qt::LeftButton);
            else if (action == "no")
                QTest::mouseClick(Button(question, CQuestionDlg::NoId), Qt::LeftButton);
            else if (action == "escape")
                QTest::keyClick(question, Qt::Key_Escape);
            else if (action == "enter")
                QTest::keyClick(question, Qt::Key_Return);
            else
                question->close();
        });
        // Question blocks until the callback's action ends the dialog, then returns the mapped
        // answer.
        EXPECT_EQ(DialogService::Question(u"Data Collection",
                                          u"Find Pasu USB Disk (Disk-E), Start to collect data ?"),
                  c.result)
            << c.action;
        EXPECT_EQ(seenTitle, QStringLiteral("Data Collection"));
        EXPECT_EQ(seenQuestion,
                  QStringLiteral("Find Pasu USB Disk (Disk-E), Start to collect data ?"));
        EXPECT_TRUE(onTop);
    }
}

TEST_F(RealDialogs, NoticeShowsThePictureOfItsKind)
{
    // Kind 1 and kind 0 both show picture resource 178; kind 2 shows 179.
    for (auto [kind, picture] : {std::pair{1, 178}, std::pair{2, 179}, std::pair{0, 178}}) {
        int seenPicture = 0;
        QString seenNotice;
        WhenShown([&](QDialog *dialog) {
            auto *notice = qobject_cast<CNoticeDlg *>(dialog);
            ASSERT_NE(notice, nullptr);
            seenPicture = notice->PictureResource();
            seenNotice = notice->Notice();
            QTest::mouseClick(Button(notice, CNoticeDlg::OkId), Qt::LeftButton);
        });
        DialogService::Notice(u"You had completed the mission-B", kind);
        EXPECT_EQ(seenPicture, picture) << kind;
        EXPECT_EQ(seenNotice, QStringLiteral("You had completed the mission-B"));
    }
}

TEST_F(RealDialogs, MessageBoxesMapTheirButtons)
{
    struct Case {
        int style;
        QMessageBox::StandardButton press;
        Answer result;
    };
    // Style flags are combined with bitwise or; the pressed standard button must be one the style
    // provides, or button() finds nothing to click.
    const Case cases[] = {
        {MessageOkOnly | MessageIconError, QMessageBox::Ok, Answer::Ok},
        {MessageYesNo | MessageIconQuestion, QMessageBox::Yes, Answer::Yes},
        {MessageYesNo | MessageTopMost, QMessageBox::No, Answer::No},
        {MessageOkCancel, QMessageBox::Cancel, Answer::Cancel},
    };
    for (const Case &c : cases) {
        QString seenText, seenCaption;
        WhenShown([&](QDialog *dialog) {
            auto *box = qobject_cast<QMessageBox *>(dialog);
            ASSERT_NE(box, nullptr);
            seenText = box->text();
            seenCaption = box->windowTitle();
            box->button(c.press)->click();
        });
        EXPECT_EQ(DialogService::Message(u"### Data Collection Error ###", u"Stridon", c.style),
                  c.result);
        EXPECT_EQ(seenText, QStringLiteral("### Data Collection Error ###"));
        EXPECT_EQ(seenCaption, QStringLiteral("Stridon"));
    }
}

// A question whose Yes loses data is not answered Yes by an Enter pressed in haste.
TEST_F(RealDialogs, EnterAnswersWithTheDefaultButton)
{
    // MessageDefaultSecond makes the second button the default, No or Cancel; without it Enter
    // gives the first, Yes or Ok.
    const struct {
        int style;
        Answer result;
    } cases[] = {
        {MessageYesNo | MessageIconQuestion, Answer::Yes},
        {MessageYesNo | MessageIconQuestion | MessageDefaultSecond, Answer::No},
        {MessageOkCancel, Answer::Ok},
        {MessageOkCancel | MessageDefaultSecond, Answer::Cancel},
    };
    for (const auto &c : cases) {
        // The key goes to the dialog itself, so the answer comes from whichever button is the
        // default.
        WhenShown([](QDialog *dialog) { QTest::keyClick(dialog, Qt::Key_Return); });
        EXPECT_EQ(DialogService::Message(u"Confirm to clear all data (Y/N) ?", u"Start", c.style),
                  c.result)
            << c.style;
    }
}

// Where a message shows the text of its cell: left edge, laid out in the label's font.
double CellLeft(QTextDocument &document, QTextTable *table, int row, int column)
{
    // The left edge of a cell's first block, as laid out by the document's layout.
    const QTextBlock block = table->cellAt(row, column).firstCursorPosition().block();
    return document.documentLayout()->blockBoundingRect(block).left();
}

// The text label of the message box a message was shown in.
struct ShownLabel {
    // Left at AutoText if the callback never ran, which then fails both the RichText and the
    // PlainText check.
    Qt::TextFormat Format = Qt::AutoText;
    QString Text;
    QFont Font;
};

// Shows a message, captures Qt's own message label by its object name, and accepts the box.
ShownLabel ShowMessage(const std::u16string &text, int style)
{
    ShownLabel shown;
    WhenShown([&](QDialog *dialog) {
        auto *label = dialog->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(label, nullptr);
        // Copied while the box still exists, before accept closes it.
        shown = {label->textFormat(), label->text(), label->font()};
        dialog->accept();
    });
    DialogService::Message(text, u"Stridon", style);
    return shown;
}

TEST_F(RealDialogs, MessageBoxLinesUpTabbedPartsAndShowsOtherTextAsItStands)
{
    // The clock report's shape: a label longer than a tab stop, a trailing tab, blank
    // lines, Windows line ends and a padded value.
    const ShownLabel shown =
        ShowMessage(u"Driver E:\r\nModel:\tQ7E\n\nLast Update:\t2026-11-23 09:30:00\t\n\n"
                    u"Current Time:\t<now> & then\nWatch Time:\t2026-12-13 15:42:46\n\n"
                    u"Difference:\t   37 sec",
                    MessageOkOnly | MessageIconInformation);
    // A tab in the text turns the message into a rich-text table.
    ASSERT_EQ(shown.Format, Qt::RichText);
    QTextDocument document;
    // The label's font is used so the measured positions match what the label lays out.
    document.setDefaultFont(shown.Font);
    document.setHtml(shown.Text);
    const QList<QTextFrame *> frames = document.rootFrame()->childFrames();
    ASSERT_EQ(frames.size(), 1);
    auto *table = qobject_cast<QTextTable *>(frames.first());
    ASSERT_NE(table, nullptr);
    // One row per line, blank ones included, with \r\n counted as a single line end: 9; the
    // trailing tab after the update time gives that row a third, empty column.
    EXPECT_EQ(table->rows(), 9);
    EXPECT_EQ(table->columns(), 3);
    // The text between a cell's first and last cursor positions.
    auto cell = [&](int row, int column) {
        QTextCursor cursor = table->cellAt(row, column).firstCursorPosition();
        cursor.setPosition(table->cellAt(row, column).lastCursorPosition().position(),
                           QTextCursor::KeepAnchor);
        return cursor.selectedText();
    };
    EXPECT_EQ(cell(0, 0), QStringLiteral("Driver E:"));
    // A line with no tab spans all three columns.
    EXPECT_EQ(table->cellAt(0, 0).columnSpan(), 3);
    EXPECT_EQ(cell(1, 1), QStringLiteral("Q7E"));
    // The markup characters arrive as literal text, not as tags.
    EXPECT_EQ(cell(5, 1), QStringLiteral("<now> & then"));
    // Leading spaces of a value are kept.
    EXPECT_EQ(cell(8, 1), QStringLiteral("   37 sec"));
    // Every value starts in one column, clear of the longest label.
    const double values = CellLeft(document, table, 1, 1);
    for (int row : {3, 5, 6, 8})
        EXPECT_DOUBLE_EQ(CellLeft(document, table, row, 1), values) << row;
    // The value column starts right of "Current Time:", the widest label.
    EXPECT_GT(values,
              CellLeft(document, table, 5, 0) +
                  QFontMetricsF(shown.Font).horizontalAdvance(QStringLiteral("Current Time:")));

    // Without a tab the text is plain, even where it looks like markup.
    const ShownLabel plain = ShowMessage(u"< No Disk > <b>E:</b>", MessageOkOnly);
    // Without a tab the text stays plain and unchanged, so what looks like markup shows as
    // written.
    EXPECT_EQ(plain.Format, Qt::PlainText);
    EXPECT_EQ(plain.Text, QStringLiteral("< No Disk > <b>E:</b>"));
}

TEST_F(RealDialogs, ProgramChooserOffersAndTakesOnlyFoldersAndPrograms)
{
    TempDir dir;
    // The .keep file makes the bin folder exist, so the chooser has a folder to list.
    dir.Write("bin/.keep", "");
    const auto notes = dir.Write("notes.txt", "not a program");
    const auto program = dir.Write("send-steps", "#!/bin/sh\n");
    // The owner execute bit makes send-steps a program; notes.txt lacks it.
    std::filesystem::permissions(program, std::filesystem::perms::owner_exec,
                                 std::filesystem::perm_options::add);
    struct Case {
        bool programsOnly;
        std::filesystem::path pick;
        bool taken;
    };
    // With programs only, notes.txt is refused and the executable taken; the plain open chooser
    // takes notes.txt.
    const Case cases[] = {{true, notes, false}, {true, program, true}, {false, notes, true}};
    for (const Case &c : cases) {
        QStringList listed;
        bool stayedOpen = false;
        // What the chooser lists, once its folder is read.
        auto listing = [&](QFileDialog *chooser) {
            // The filter is a proxy model, which is there only in Qt's own dialog.
            EXPECT_TRUE(chooser->testOption(QFileDialog::DontUseNativeDialog));
            QAbstractProxyModel *proxy = chooser->proxyModel();
            auto *files = proxy ? qobject_cast<QFileSystemModel *>(proxy->sourceModel()) : nullptr;
            if (!files) {
                ADD_FAILURE() << "no filter on the chooser";
                return;
            }
            const QString folder = QString::fromStdString(dir.Path().string());
            const auto parent = [&] { return proxy->mapFromSource(files->index(folder)); };
            // The file system model reads the folder in the background; this waits up to 5 seconds
            // for the two expected rows.
            EXPECT_TRUE(QTest::qWaitFor([&] { return proxy->rowCount(parent()) >= 2; }, 5000));
            for (int row = 0; row < proxy->rowCount(parent()); ++row)
                listed << proxy->index(row, 0, parent()).data().toString();
        };
        WhenShown([&](QDialog *dialog) {
            auto *chooser = qobject_cast<QFileDialog *>(dialog);
            if (chooser && c.programsOnly)
                listing(chooser);
            if (chooser) {
                // Picked as a user types it into the name field. selectFile would leave
                // the field alone whenever the field already has the focus, which on a
                // busy machine it sometimes has by the time the chooser is shown.
                const QString pick = QString::fromStdString(c.pick.string());
                auto *name = chooser->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                ASSERT_NE(name, nullptr);
                name->setText(pick);
                EXPECT_EQ(chooser->selectedFiles().value(0), pick);
            }
            // A refused pick leaves the chooser open after accept; that is recorded, and reject
            // ends the dialog so the request can return.
            dialog->accept();
            stayedOpen = dialog->isVisible();
            if (stayedOpen)
                dialog->reject();
        });
        const std::string chosen =
            c.programsOnly
                ? DialogService::OpenProgram(u"Select Extra Tools ... ...", dir.Path().string())
                : DialogService::OpenFile(u"Open", u"*", dir.Path().string());
        // A refused pick yields an empty path.
        EXPECT_EQ(chosen, c.taken ? c.pick.string() : std::string()) << c.pick;
        EXPECT_EQ(stayedOpen, !c.taken) << c.pick;
        if (c.programsOnly) {
            listed.sort();
            EXPECT_EQ(listed, QStringList({QStringLiteral("bin"), QStringLiteral("send-steps")}));
        }
    }
}

// What of a file chooser's places and column headings does not show whole.
QStringList CutInFileChooser(QFileDialog &chooser)
{
    // A place counts as cut when its size hint is wider than the sidebar viewport; a heading
    // counts when it is narrower than its hint or ends past the viewport's right edge.
    QStringList cut;
    auto *places = chooser.findChild<QListView *>(QStringLiteral("sidebar"));
    auto *files = chooser.findChild<QTreeView *>(QStringLiteral("treeView"));
    if (!places || !files)
        return {QStringLiteral("not Qt's own chooser")};
    const QAbstractItemModel *placeModel = places->model();
    for (int row = 0; row < placeModel->rowCount(places->rootIndex()); ++row) {
        const QModelIndex place = placeModel->index(row, 0, places->rootIndex());
        if (places->sizeHintForIndex(place).width() > places->viewport()->width())
            cut << place.data().toString();
    }
    const QHeaderView *headings = files->header();
    for (int column = 0; column < headings->count(); ++column) {
        // A hidden column is never shown, so it cannot be cut.
        if (headings->isSectionHidden(column))
            continue;
        const int right = headings->sectionViewportPosition(column) + headings->sectionSize(column);
        if (headings->sectionSize(column) < headings->sectionSizeHint(column) ||
            right > headings->viewport()->width())
            cut << headings->model()->headerData(column, Qt::Horizontal).toString();
    }
    return cut;
}

// The chooser for a file to write and the one for a file to open show their places and
// the headings of their file list whole in every language, and the user may resize them.
TEST_F(RealDialogs, FileChoosersShowEveryPlaceAndHeadingWhole)
{
    TempDir dir;
    dir.Write("Stridon2-month-2026-12.csv", "No,Day\n");
    // Languages 0 to 5, each with both the save chooser and the open chooser.
    for (int language = 0; language < 6; ++language) {
        ASSERT_TRUE(QtTranslations::Apply(language)) << language;
        for (const bool save : {true, false}) {
            QStringList cut;
            QSize size, smallest, largest, screen;
            WhenShown([&](QDialog *dialog) {
                auto *chooser = qobject_cast<QFileDialog *>(dialog);
                ASSERT_NE(chooser, nullptr);
                // The headings are those of the detail view, whatever view was last used.
                chooser->setViewMode(QFileDialog::Detail);
                // Lets the switch to the detail view lay out before anything is measured.
                QApplication::processEvents();
                cut = CutInFileChooser(*chooser);
                size = chooser->size();
                smallest = chooser->minimumSize();
                largest = chooser->maximumSize();
                screen = chooser->screen()->availableGeometry().size();
                chooser->reject();
            });
            // Starting at a file in the temporary folder makes the chooser open that folder with
            // the file in it.
            const std::string start = (dir.Path() / "Stridon2-month-2026-12.csv").string();
            if (save)
                DialogService::SaveFile(u"Export", u"CSV files (*.csv)", start);
            else
                DialogService::OpenFile(u"Open", u"*", start);
            const std::string what =
                (save ? "save, language " : "open, language ") + std::to_string(language);
            EXPECT_TRUE(cut.isEmpty())
                << what << ": " << cut.join(QStringLiteral(", ")).toStdString();
            EXPECT_LE(size.width(), screen.width()) << what;
            EXPECT_LE(size.height(), screen.height()) << what;
            // A minimum smaller than the size lets the user shrink the chooser, and an unlimited
            // maximum lets it grow.
            EXPECT_LT(smallest.width(), size.width()) << what;
            EXPECT_LT(smallest.height(), size.height()) << what;
            EXPECT_EQ(largest, QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)) << what;
        }
    }
    // Back to language 0 so later tests see the default texts.
    QtTranslations::Apply(0);
}

TEST_F(RealDialogs, QuestionFromAnotherThreadIsShownOnTheUserInterfaceThread)
{
    QThread *shownOn = nullptr;
    WhenShown([&](QDialog *dialog) {
        shownOn = QThread::currentThread();
        QTest::mouseClick(Button(dialog, CQuestionDlg::YesId), Qt::LeftButton);
    });
    Answer answer = Answer::Closed;
    QThread *worker = QThread::create([&] {
        answer = DialogService::Question(u"Upgrade ...",
                                         u"Find a NEW version, start upgrade (Yes/No) ?");
    });
    worker->start();
    // Waiting at once would block the main thread, so the question it must show could never
    // appear; events are run in 10 ms slices until the worker ends.
    while (!worker->isFinished())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    worker->wait();
    delete worker;
    EXPECT_EQ(answer, Answer::Yes);
    EXPECT_EQ(shownOn, QApplication::instance()->thread());
}

TEST(DialogService, QueuedAnswersAreTakenInOrderAndLogged)
{
    const ProgramStateGuard guard;
    // Queued answers are used first in, first out, one per request whatever its kind; the path
    // given with Ok is what OpenFile returns.
    DialogService::PreAnswer(Answer::No);
    DialogService::PreAnswer(Answer::Yes);
    DialogService::PreAnswer(Answer::Ok, "/tmp/tool");
    EXPECT_EQ(DialogService::Question(u"T", u"Q"), Answer::No);
    EXPECT_EQ(DialogService::Message(u"M", u"C", MessageYesNo), Answer::Yes);
    EXPECT_EQ(DialogService::OpenFile(u"Open", u"*", ""), "/tmp/tool");
    // The log keeps one entry per request, in order, with its kind, title, text and style.
    const auto log = DialogService::Log();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].Kind, DialogKind::Question);
    EXPECT_EQ(log[0].Title, u"T");
    EXPECT_EQ(log[0].Text, u"Q");
    EXPECT_EQ(log[1].Kind, DialogKind::Message);
    EXPECT_EQ(log[1].Style, MessageYesNo);
    EXPECT_EQ(log[2].Kind, DialogKind::OpenFile);
}

TEST(DialogService, UnattendedRequestsGetTheDefaultAnswerWithoutAWindow)
{
    const ProgramStateGuard guard;
    ASSERT_TRUE(DialogService::Unattended()); // set by the test entry
    CDialogPresenter::Install();
    // Unattended defaults: Closed for a question, No for Yes/No, Ok for OK alone, Cancel for
    // OK/Cancel, an empty path for a file.
    EXPECT_EQ(DialogService::Question(u"T", u"Q"), Answer::Closed);
    EXPECT_EQ(DialogService::Message(u"M", u"C", MessageYesNo), Answer::No);
    EXPECT_EQ(DialogService::Message(u"M", u"C", MessageOkOnly), Answer::Ok);
    EXPECT_EQ(DialogService::Message(u"M", u"C", MessageOkCancel), Answer::Cancel);
    EXPECT_EQ(DialogService::OpenFile(u"Open", u"*", "/"), "");
    DialogService::Notice(u"N", 2);
    // Five requests above and the notice make six, and the notice's picture kind is kept.
    EXPECT_EQ(DialogService::Log().size(), 6u);
    EXPECT_EQ(DialogService::Log()[5].PictureKind, 2);
}

// A request withdrawn while open gets the default answer, whatever its window would have
// said; only the requests of the topic named are withdrawn, and the presenter hears of
// it. Once the program ends, nothing is shown and what would have been said is logged.
TEST(DialogService, WithdrawnAndEndingRequestsGetTheDefaultAnswer)
{
    const ProgramStateGuard guard;
    DialogService::SetUnattended(false);
    const struct {
        const char *name;
        std::string topic, withdrawn;
        Answer expected;
        int closed; // how often the presenter was told to close
    } cases[] = {{"its topic", "collection", "collection", Answer::Closed, 1},
                 {"another topic", "collection", "update", Answer::Yes, 0},
                 {"no topic", "", "", Answer::Yes, 0}};
    for (const auto &c : cases) {
        // Each case starts from a reset service with a presenter that withdraws a topic while
        // handling its own request.
        DialogService::Reset();
        int closed = 0;
        DialogService::Install([&](const DialogRequest &request) {
            // The callback is tied to this request's serial and runs only if Withdraw names the
            // request's topic; an empty topic is not reached by an empty withdrawal.
            DialogService::WhenWithdrawn(request.Serial, [&closed] { ++closed; });
            DialogService::Withdraw(c.withdrawn);
            // This Yes is thrown away when the request was withdrawn, which then gets Closed.
            return DialogAnswer{Answer::Yes, {}};
        });
        DialogRequest request;
        request.Kind = DialogKind::Question;
        request.Text = u"Q";
        request.Topic = c.topic;
        EXPECT_EQ(DialogService::Ask(request).Result, c.expected) << c.name;
        EXPECT_EQ(closed, c.closed) << c.name;
        // One withdrawn-log entry for each request that was withdrawn.
        EXPECT_EQ(DialogService::WithdrawnLog().size(), static_cast<std::size_t>(c.closed))
            << c.name;
        // Answered: a later withdrawal reaches nobody.
        DialogService::Withdraw(c.withdrawn);
        EXPECT_EQ(closed, c.closed) << c.name;
    }

    RecordingLog log;
    int shown = 0;
    DialogService::Install([&shown](const DialogRequest &) {
        ++shown;
        return DialogAnswer{Answer::Yes, {}};
    });
    // While the program ends no window is shown: a message with OK alone gets Ok, a question gets
    // Closed, and each is logged as "title: text" with the line break turned into a space.
    DialogService::SetEnding(true);
    EXPECT_EQ(DialogService::Message(u"Tool is updated,\nClose and ReStart it", u"Stridon 2",
                                     MessageOkOnly),
              Answer::Ok);
    EXPECT_EQ(DialogService::Question(u"Upgrade ...", u"start?"), Answer::Closed);
    EXPECT_EQ(shown, 0);
    EXPECT_TRUE(log.Has(LogArea::Dialogs, {"Stridon 2: Tool is updated, Close and ReStart it"}));
    EXPECT_TRUE(log.Has(LogArea::Dialogs, {"Upgrade ...: start?"}));
    DialogService::SetEnding(false);
    // With ending off, the presenter answers again.
    EXPECT_EQ(DialogService::Question(u"Upgrade ...", u"start?"), Answer::Yes);
}

// The pictures of the question and the notice only adorn their text: assistive
// technology gets the text and the buttons of the dialog, named, and not the picture.
TEST(PictureMessageDlg, AssistiveTechnologyGetsTheTextAndButtonsButNotThePicture)
{
    const ProgramStateGuard guard;
    CQuestionDlg question;
    question.SetQuestion(QStringLiteral("Find Pasu USB Disk (Disk-E), Start to collect data ?"));
    CNoticeDlg notice;
    notice.SetNotice(QStringLiteral("You had completed the mission-A"));
    const struct {
        QDialog *dialog;
        // Each dialog is shown on its own and its accessible parts are read.
        std::vector<int> parts; // dialog ids of what is reached, in no order
    } cases[] = {
        {&question, {CPictureMessageDlg::TextId, CQuestionDlg::YesId, CQuestionDlg::NoId}},
        {&notice, {CPictureMessageDlg::TextId, CNoticeDlg::OkId}},
    };
    for (const auto &c : cases) {
        const std::string kind = c.dialog->metaObject()->className();
        c.dialog->show();
        QAccessibleInterface *window = QAccessible::queryAccessibleInterface(c.dialog);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->role(), QAccessible::Dialog) << kind;
        std::vector<int> reached;
        // Each accessible part must give back its own index, not be a graphic and have a name; its
        // object name carries its dialog id as a number.
        for (int index = 0; index < window->childCount(); ++index) {
            QAccessibleInterface *part = window->child(index);
            ASSERT_NE(part, nullptr) << kind;
            EXPECT_EQ(window->indexOfChild(part), index) << kind;
            EXPECT_NE(part->role(), QAccessible::Graphic) << kind;
            EXPECT_FALSE(part->text(QAccessible::Name).trimmed().isEmpty()) << kind;
            reached.push_back(part->object()->objectName().toInt());
        }
        std::sort(reached.begin(), reached.end());
        std::vector<int> expected = c.parts;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(reached, expected) << kind;
        // The picture label holds a pixmap yet is not among the dialog's accessible parts.
        auto &picture = FindControl<QLabel>(*c.dialog, CPictureMessageDlg::PictureId);
        EXPECT_FALSE(picture.pixmap().isNull()) << kind;
        EXPECT_EQ(window->indexOfChild(QAccessible::queryAccessibleInterface(&picture)), -1)
            << kind;
        c.dialog->hide();
    }
}

TEST(QuestionDlg, EscapeAndCloseCountAsClosedNotYes)
{
    CQuestionDlg dialog;
    dialog.SetTitle(QStringLiteral("Data Collection"));
    dialog.show();
    // Escape rejects the dialog and records Closed rather than any button's answer.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_EQ(dialog.GivenAnswer(), Answer::Closed);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());
}

} // namespace
