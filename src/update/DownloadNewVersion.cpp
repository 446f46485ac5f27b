/*
 * Downloads a new program into a ".part" file below the work folder and checks its signature
 * before giving it the download's name. DownloadNewVersion runs the steps in order: it removes the
 * old download and signature, streams pieces from the UpdateHttp transfer to disk while moving the
 * status bar, and compares the count with the announced length. It then fetches "<address>.sig",
 * verifies the bytes read back from disk against the context's key, writes the signature and
 * renames the part file. Failures after the part file opens share one path that closes the
 * transfer, deletes the part file and shows DownloadEndText.
 */
#include "update/DownloadNewVersion.h"

#include "app/AddedTexts.h"
#include "app/WorkPaths.h"
#include "platform/FileIo.h"
#include "platform/ReadWholeFile.h"
#include "update/UpdateHttp.h"
#include "update/UpdateStatus.h"
#include "updater/UpdateFiles.h"
#include "updater/checks/VerifyUpdateSignature.h"

#include <QFile>

#include <algorithm>
#include <system_error>

namespace
{

// A signature file is 64 bytes; anything much longer is not one.
constexpr qint64 SignatureReadLimit = 4096;
// Each ReadSome call takes at most 64 KiB, and the progress position is worked out again after
// each piece.
constexpr qint64 PieceSize = 64 * 1024;

// Called only with a result other than Ok. Stalled and Stopped keep their meaning; OpenFailed,
// Failed and anything else become Failed.
DownloadEnd FromTransfer(UpdateHttp::Result result)
{
    switch (result) {
    case UpdateHttp::Result::Stalled:
        return DownloadEnd::Stalled;
    case UpdateHttp::Result::Stopped:
        return DownloadEnd::Stopped;
    default:
        return DownloadEnd::Failed;
    }
}

// The length of the running program's own file, 0 when it cannot be opened.
qint64 OwnLength(const std::filesystem::path &program)
{
    QFile file(QString::fromStdString(program.string()));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return file.size();
}

// The signature at "<address>.sig".
DownloadEnd FetchSignature(UpdateHttp &http, const QString &address, QByteArray &signature)
{
    // Any opening failure other than a stop counts as a missing signature, not as a broken
    // transfer.
    const UpdateHttp::Result opened = http.Open(address + QStringLiteral(".sig"));
    if (opened == UpdateHttp::Result::Stopped)
        return DownloadEnd::Stopped;
    if (opened != UpdateHttp::Result::Ok)
        return DownloadEnd::NoSignature;
    // Only the first 4096 bytes are taken; anything beyond them is not read.
    const UpdateHttp::Result read = http.ReadUpTo(signature, SignatureReadLimit);
    // Closed before the read result is examined, so no exit from here leaves the signature
    // transfer open.
    http.Close();
    if (read != UpdateHttp::Result::Ok)
        return read == UpdateHttp::Result::Stopped ? DownloadEnd::Stopped
                                                   : DownloadEnd::NoSignature;
    return DownloadEnd::Ready;
}

} // namespace

// Ready, NotStarted and Stopped give an empty text, which the failure path takes as nothing to
// show, so a stopped download leaves the bar text as it was.
QString DownloadEndText(DownloadEnd end, int language)
{
    const auto say = [language](AddedText text) {
        return QString::fromStdU16String(GetAddedText(language, text));
    };
    switch (end) {
    case DownloadEnd::Failed:
        return say(AddedText::DownloadFailed);
    case DownloadEnd::Stalled:
        return say(AddedText::DownloadStalled);
    case DownloadEnd::Incomplete:
        return say(AddedText::DownloadIncomplete);
    case DownloadEnd::NotSaved:
        return say(AddedText::DownloadNotSaved);
    case DownloadEnd::NoSignature:
        return say(AddedText::DownloadNotSigned);
    case DownloadEnd::BadSignature:
        return say(AddedText::SignatureNotValid);
    case DownloadEnd::Ready:
    case DownloadEnd::NotStarted:
    case DownloadEnd::Stopped:
        break;
    }
    return {};
}

DownloadResult DownloadNewVersion(const UpdateContext &context, UpdateStatus &status,
                                  UpdateHttp &http, const QString &address)
{
    DownloadResult result;
    // An unknown own length ends at once with NotStarted, before anything is removed, because the
    // length is the divisor of the progress position.
    const qint64 ownLength = OwnLength(context.ProgramPath);
    if (ownLength <= 0)
        return result;

    // The older download goes now, as opening the download file would replace it; the
    // new one is written beside it and takes its name only once it is proven sound.
    const std::filesystem::path download = WorkFile(context.WorkFolder, DownloadFileName());
    const std::filesystem::path signatureFile =
        WorkFile(context.WorkFolder, DownloadSignatureName());
    std::filesystem::path partial = download;
    partial += ".part";
    // The subfolder must exist before the part file can be opened below it.
    MakeWorkSubfolder(context.WorkFolder, "tmp");
    FileIo::Remove(download);
    FileIo::Remove(signatureFile);
    QFile file(QString::fromStdString(partial.string()));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return result;

    // Every later failure comes here: it drops the transfer, deletes the part file, records the
    // end and shows its text in the language chosen last; Received keeps the bytes counted so far.
    const auto fail = [&](DownloadEnd end) {
        http.Close();
        file.remove();
        result.End = end;
        const QString why = DownloadEndText(end, status.Language(context.Language));
        if (!why.isEmpty())
            status.SetText(why);
        return result;
    };

    status.Show();
    status.SetPosition(0);
    const UpdateHttp::Result opened = http.Open(address);
    if (opened != UpdateHttp::Result::Ok)
        return fail(FromTransfer(opened));
    // Taken before the body is read so the completeness check can compare with it; -1 skips that
    // check.
    const qint64 announced = http.AnnouncedLength();
    int shown = 0;
    for (;;) {
        QByteArray piece;
        const UpdateHttp::Result read = http.ReadSome(piece, PieceSize);
        if (read != UpdateHttp::Result::Ok)
            return fail(FromTransfer(read));
        // An Ok read with no bytes is the end of the body.
        if (piece.isEmpty())
            break;
        if (file.write(piece) != piece.size())
            return fail(DownloadEnd::NotSaved);
        result.Received += piece.size();
        // Measured against the running program, whose length is known in advance.
        const int position =
            static_cast<int>(std::min<qint64>(99, result.Received * 100 / ownLength));
        if (position != shown)
            status.SetPosition(shown = position);
    }
    http.Close();
    // Flushed before closing so that a buffered write error shows up in flushed or error() and the
    // file is not used.
    const bool flushed = file.flush();
    file.close();
    if (!flushed || file.error() != QFileDevice::NoError)
        return fail(DownloadEnd::NotSaved);
    // With 1000 bytes announced, receiving 999 or 1001 both end Incomplete.
    if (announced >= 0 && result.Received != announced)
        return fail(DownloadEnd::Incomplete);
    status.SetPosition(100);

    QByteArray signature;
    const DownloadEnd fetched = FetchSignature(http, address, signature);
    if (fetched != DownloadEnd::Ready)
        return fail(fetched);
    // What is checked is what the updater will find: the bytes on disk.
    const std::optional<std::string> program = ReadWholeFile(partial);
    if (!program)
        return fail(DownloadEnd::NotSaved);
    const std::string_view signatureBytes(signature.constData(),
                                          static_cast<std::size_t>(signature.size()));
    if (!VerifyUpdateSignature(*program, signatureBytes, context.PublicKey))
        return fail(DownloadEnd::BadSignature);

    // The signature is written before the rename, so the download takes its name only with its
    // signature already beside it; a failed rename removes the signature again.
    if (!FileIo::WriteAtomic(signatureFile, signatureBytes))
        return fail(DownloadEnd::NotSaved);
    std::error_code ec;
    std::filesystem::rename(partial, download, ec);
    if (ec) {
        FileIo::Remove(signatureFile);
        return fail(DownloadEnd::NotSaved);
    }
    result.End = DownloadEnd::Ready;
    return result;
}
