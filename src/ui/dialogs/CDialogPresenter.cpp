#include "ui/dialogs/CDialogPresenter.h"

#include "ui/dialogs/CDayRangeDlg.h"
#include "ui/dialogs/CNoticeDlg.h"
#include "ui/dialogs/CQuestionDlg.h"
#include "ui/dialogs/FitFileChooser.h"
#include "ui/dialogs/TabbedTextAsColumns.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QMessageBox>
#include <QSortFilterProxyModel>
#include <QThread>

namespace
{

QWidget *DialogParent()
{
    return QApplication::activeWindow();
}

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
    box.exec();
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
    if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty())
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
    if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty())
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
    if (dialog.exec() != QDialog::Accepted)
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
        dialog.exec();
        return {dialog.GivenAnswer(), {}};
    }
    case DialogKind::Notice: {
        CNoticeDlg dialog(DialogParent());
        dialog.SetNotice(Text(request.Text));
        dialog.SetPictureKind(request.PictureKind);
        dialog.exec();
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
        if (QThread::currentThread() == app->thread())
            return Present(request);
        DialogAnswer answer = DialogService::DefaultAnswer(request);
        QMetaObject::invokeMethod(
            app, [&answer, &request] { answer = Present(request); }, Qt::BlockingQueuedConnection);
        return answer;
    });
}
