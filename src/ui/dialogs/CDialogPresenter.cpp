#include "ui/dialogs/CDialogPresenter.h"

#include "ui/dialogs/CDayRangeDlg.h"
#include "ui/dialogs/CNoticeDlg.h"
#include "ui/dialogs/CQuestionDlg.h"
#include "ui/dialogs/FitFileChooser.h"
#include "ui/dialogs/TabbedTextAsColumns.h"

#include <QApplication>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QMessageBox>
#include <QPointer>
#include <QSortFilterProxyModel>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace
{

QWidget *DialogParent()
{
    return QApplication::activeWindow();
}

bool OnUiThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

// Runs `work` on the user-interface thread: at once when called there, else queued.
void RunOnUiThread(std::function<void()> work)
{
    if (OnUiThread())
        work();
    else if (QCoreApplication *app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, std::move(work), Qt::QueuedConnection);
}

// One dialog on the screen at a time: a request that comes while another is open (its
// events run while it waits for the user) waits until that one has closed. Only the
// user-interface thread touches these.
int OpenDialogs = 0;
std::vector<QEventLoop *> WaitingTurns;

void WakeWaitingTurns()
{
    for (QEventLoop *waiting : WaitingTurns)
        waiting->quit();
}

// Runs `dialog` modally once its turn has come. A request withdrawn before or while it
// is shown closes it (the caller then gets the default answer from the service).
int RunInTurn(QDialog &dialog, std::uint64_t serial)
{
    const auto withdrawn = std::make_shared<bool>(false);
    const QPointer<QDialog> shown(&dialog);
    DialogService::WhenWithdrawn(serial, [withdrawn, shown] {
        RunOnUiThread([withdrawn, shown] {
            *withdrawn = true;
            if (shown && shown->isVisible())
                shown->done(QDialog::Rejected);
            WakeWaitingTurns();
        });
    });
    bool waited = false;
    while (OpenDialogs > 0 && !*withdrawn) {
        QEventLoop waiting;
        WaitingTurns.push_back(&waiting);
        waiting.exec();
        WaitingTurns.erase(std::find(WaitingTurns.begin(), WaitingTurns.end(), &waiting));
        waited = true;
    }
    if (*withdrawn)
        return QDialog::Rejected;
    // It was made over the dialog it waited for, which has gone from the screen since.
    if (QWidget *over = dialog.parentWidget(); waited && over && !over->isVisible())
        dialog.setParent(DialogParent(), dialog.windowFlags());

    // The turn passes on as soon as the dialog closes: its modal loop may only return
    // once the dialogs that waited for it, running inside that loop, are done.
    ++OpenDialogs;
    bool open = true;
    const auto close = [&open] {
        if (!open)
            return;
        open = false;
        --OpenDialogs;
        WakeWaitingTurns();
    };
    const QMetaObject::Connection closed = QObject::connect(&dialog, &QDialog::finished, close);
    const int result = dialog.exec();
    QObject::disconnect(closed);
    close();
    return result;
}

// A request from another thread: shown on the user-interface thread while the asking
// thread waits. Its answer can also come from a withdrawal, so that a user-interface
// thread that no longer runs its events (the program ending) does not keep it waiting.
class HandOff
{
public:
    void Give(const DialogAnswer &answer)
    {
        {
            std::lock_guard guard(m_lock);
            if (m_given)
                return;
            m_given = true;
            m_answer = answer;
            --Waiting;
        }
        m_changed.notify_all();
    }
    bool Given()
    {
        std::lock_guard guard(m_lock);
        return m_given;
    }
    DialogAnswer Take()
    {
        std::unique_lock guard(m_lock);
        m_changed.wait(guard, [this] { return m_given; });
        return m_answer;
    }

    static inline std::atomic<int> Waiting = 0;

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_given = false;
    DialogAnswer m_answer;
};

QString Text(const std::u16string &text)
{
    return QString::fromStdU16String(text);
}

DialogAnswer ShowMessage(const DialogRequest &request)
{
    QMessageBox box(DialogParent());
    box.setWindowTitle(Text(request.Title));
    // Plain text unless its tabs make columns: a text from a translation file is never
    // taken for markup.
    const QString text = Text(request.Text);
    const QString shown = TabbedTextAsColumns(text);
    box.setTextFormat(shown == text ? Qt::PlainText : Qt::RichText);
    box.setText(shown);
    switch (request.Style & MessageIconMask) {
    case MessageIconError:
        box.setIcon(QMessageBox::Critical);
        break;
    case MessageIconQuestion:
        box.setIcon(QMessageBox::Question);
        break;
    case MessageIconWarning:
        box.setIcon(QMessageBox::Warning);
        break;
    case MessageIconInformation:
        box.setIcon(QMessageBox::Information);
        break;
    default:
        break;
    }
    switch (request.Style & MessageButtonMask) {
    case MessageYesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
        if (request.Style & MessageDefaultSecond)
            box.setDefaultButton(QMessageBox::No);
        break;
    case MessageOkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        if (request.Style & MessageDefaultSecond)
            box.setDefaultButton(QMessageBox::Cancel);
        break;
    default:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    }
    if (request.Style & MessageTopMost)
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
    RunInTurn(box, request.Serial);
    switch (box.standardButton(box.clickedButton())) {
    case QMessageBox::Yes:
        return {Answer::Yes, {}};
    case QMessageBox::No:
        return {Answer::No, {}};
    case QMessageBox::Ok:
        return {Answer::Ok, {}};
    default:
        return DialogService::DefaultAnswer(request);
    }
}

// Lists folders and the files the user may run, nothing else.
class ProgramsFilter : public QSortFilterProxyModel
{
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    bool filterAcceptsRow(int row, const QModelIndex &parent) const override
    {
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        if (!files)
            return true;
        const QFileInfo file = files->fileInfo(files->index(row, 0, parent));
        return file.isDir() || file.isExecutable();
    }
};

// A file chooser that, for a program, takes a file only when the user may run it: a
// name typed in that names anything else leaves the chooser open.
class FileChooser : public QFileDialog
{
public:
    explicit FileChooser(const DialogRequest &request)
        : QFileDialog(DialogParent(), Text(request.Title), QString::fromStdString(request.Path),
                      Text(request.Text)),
          m_programsOnly(request.ProgramsOnly)
    {
        setFileMode(QFileDialog::ExistingFile);
        if (m_programsOnly) {
            // The platform's own chooser would not apply the filter.
            setOption(QFileDialog::DontUseNativeDialog);
            setProxyModel(new ProgramsFilter(this));
        }
    }

    void accept() override
    {
        const QStringList chosen = selectedFiles();
        if (m_programsOnly && !chosen.isEmpty()) {
            const QFileInfo file(chosen.first());
            if (file.isFile() && !file.isExecutable())
                return;
        }
        QFileDialog::accept();
    }

private:
    bool m_programsOnly;
};

DialogAnswer ShowOpenFile(const DialogRequest &request)
{
    FileChooser chooser(request);
    FitFileChooser(chooser);
    if (RunInTurn(chooser, request.Serial) != QDialog::Accepted ||
        chooser.selectedFiles().isEmpty())
        return {Answer::Cancel, {}};
    return {Answer::Ok, chooser.selectedFiles().first().toStdString()};
}

DialogAnswer ShowSaveFile(const DialogRequest &request)
{
    QFileDialog chooser(DialogParent(), Text(request.Title), QString::fromStdString(request.Path),
                        Text(request.Text));
    chooser.setAcceptMode(QFileDialog::AcceptSave);
    chooser.setFileMode(QFileDialog::AnyFile);
    chooser.setDefaultSuffix(QStringLiteral("csv"));
    FitFileChooser(chooser);
    if (RunInTurn(chooser, request.Serial) != QDialog::Accepted ||
        chooser.selectedFiles().isEmpty())
        return {Answer::Cancel, {}};
    return {Answer::Ok, chooser.selectedFiles().first().toStdString()};
}

DialogAnswer ShowDayRange(const DialogRequest &request)
{
    CDayRangeDlg dialog(DialogParent());
    if (!request.Title.empty())
        dialog.setWindowTitle(Text(request.Title));
    const QDate today = QDate::currentDate();
    QDate first = QDate::fromString(QString::fromStdString(request.FirstDay), Qt::ISODate);
    QDate last = QDate::fromString(QString::fromStdString(request.LastDay), Qt::ISODate);
    dialog.SetDays(first.isValid() ? first : today, last.isValid() ? last : today);
    if (RunInTurn(dialog, request.Serial) != QDialog::Accepted)
        return {Answer::Cancel, {}};
    DialogAnswer answer{Answer::Ok, {}};
    answer.FirstDay = dialog.FirstDay().toString(Qt::ISODate).toStdString();
    answer.LastDay = dialog.LastDay().toString(Qt::ISODate).toStdString();
    return answer;
}

} // namespace

DialogAnswer CDialogPresenter::Present(const DialogRequest &request)
{
    switch (request.Kind) {
    case DialogKind::Question: {
        CQuestionDlg dialog(DialogParent());
        dialog.SetTitle(Text(request.Title));
        dialog.SetQuestion(Text(request.Text));
        RunInTurn(dialog, request.Serial);
        return {dialog.GivenAnswer(), {}};
    }
    case DialogKind::Notice: {
        CNoticeDlg dialog(DialogParent());
        dialog.SetNotice(Text(request.Text));
        dialog.SetPictureKind(request.PictureKind);
        RunInTurn(dialog, request.Serial);
        return {Answer::Ok, {}};
    }
    case DialogKind::OpenFile:
        return ShowOpenFile(request);
    case DialogKind::SaveFile:
        return ShowSaveFile(request);
    case DialogKind::DayRange:
        return ShowDayRange(request);
    case DialogKind::Message:
        break;
    }
    return ShowMessage(request);
}

void CDialogPresenter::Install()
{
    DialogService::Install([](const DialogRequest &request) {
        QCoreApplication *app = QCoreApplication::instance();
        if (!app)
            return DialogService::DefaultAnswer(request);
        if (OnUiThread())
            return Present(request);
        const auto handOff = std::make_shared<HandOff>();
        ++HandOff::Waiting;
        DialogService::WhenWithdrawn(request.Serial, [handOff, request] {
            handOff->Give(DialogService::DefaultAnswer(request));
        });
        QMetaObject::invokeMethod(
            app,
            [handOff, request] {
                if (!handOff->Given()) // withdrawn before it came to be shown
                    handOff->Give(Present(request));
            },
            Qt::QueuedConnection);
        return handOff->Take();
    });
}

int CDialogPresenter::WaitingFromOtherThreads()
{
    return HandOff::Waiting;
}
