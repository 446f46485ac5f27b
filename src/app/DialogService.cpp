/*
 * Routes every dialog request through one mutex-guarded, process-wide state that decides whether a
 * request is answered from the test queue, by default, or by the installed presenter. Ask does the
 * deciding: it logs the request and, for one to be shown, records it as open under a fresh serial.
 * It then calls the presenter with the lock released, and afterwards removes the open entry,
 * swapping in the default answer if the request was withdrawn in the meantime. Withdraw and
 * SetEnding mark open entries and run the closers that presenters registered through
 * WhenWithdrawn.
 */
#include "app/DialogService.h"

#include "app/Utf8Text.h"
#include "platform/CoreLog.h"

#include <algorithm>
#include <mutex>

namespace
{

constexpr std::size_t MaxLogged = 256;

// A request on the screen, or on its way there.
struct OpenRequest {
    DialogRequest Request;
    // Set once by WithdrawOpen and never cleared; Ask then replaces the presenter's answer with
    // the default.
    bool Withdrawn = false;
    std::vector<std::function<void()>> Closers; // the presenter's, run on withdrawal
};

// Every field is read and written only while Lock is held.
struct ServiceState {
    std::mutex Lock;
    DialogService::Presenter Show;
    std::deque<DialogAnswer> Queued;
    std::vector<DialogRequest> Asked;
    std::vector<DialogRequest> Withdrawn;
    std::vector<OpenRequest> Open;
    std::uint64_t LastSerial = 0;
    bool Unattended = false;
    bool Ending = false;
};

ServiceState &State()
{
    // C++ guarantees that a function-local static is initialized only once, even when several
    // threads reach it first.
    static ServiceState state;
    return state;
}

std::string ChosenPath(const DialogAnswer &answer)
{
    // Any answer but Ok yields an empty path, even if the presenter filled one in.
    return answer.Result == Answer::Ok ? answer.Path : std::string();
}

// Only the latest requests are kept: the logs serve tests, not the running program.
void Keep(std::vector<DialogRequest> &log, const DialogRequest &request)
{
    // Erasing the front shifts every entry, a cost bounded by the 256-entry limit.
    if (log.size() >= MaxLogged)
        log.erase(log.begin());
    log.push_back(request);
}

// What a request would have said, for the log.
std::string Said(const DialogRequest &request)
{
    std::string line = "not shown, the program is ending: ";
    if (!request.Title.empty())
        line += ToUtf8(request.Title) + ": ";
    line += ToUtf8(request.Text);
    // Newlines become spaces, so each request stays on one log line.
    std::replace(line.begin(), line.end(), '\n', ' ');
    return line;
}

// Marks the open requests that `which` picks as withdrawn and hands back their closers.
template <class Which>
std::vector<std::function<void()>> WithdrawOpen(ServiceState &state, Which which)
{
    // Closers are moved out and cleared here, so each runs at most once; callers run them after
    // releasing the lock, since a closer may call back into the service and std::mutex is not
    // recursive.
    std::vector<std::function<void()>> closers;
    for (OpenRequest &open : state.Open) {
        if (open.Withdrawn || !which(open.Request))
            continue;
        open.Withdrawn = true;
        Keep(state.Withdrawn, open.Request);
        for (auto &close : open.Closers)
            closers.push_back(std::move(close));
        open.Closers.clear();
    }
    return closers;
}

void RunAll(const std::vector<std::function<void()>> &closers)
{
    for (const auto &close : closers)
        close();
}

} // namespace

DialogAnswer DialogService::DefaultAnswer(const DialogRequest &request)
{
    // Kinds other than Message have a fixed answer; a Message falls through to its button set.
    switch (request.Kind) {
    case DialogKind::Question:
        return {Answer::Closed, {}};
    case DialogKind::Notice:
        return {Answer::Ok, {}};
    case DialogKind::OpenFile:
    case DialogKind::SaveFile:
    case DialogKind::DayRange:
        return {Answer::Cancel, {}};
    case DialogKind::Message:
        break;
    }
    // Only the low four bits choose the answer, so icon, default-button and top-most flags are
    // ignored; an OkCancel box or any unknown set answers Cancel.
    switch (request.Style & MessageButtonMask) {
    case MessageOkOnly:
        return {Answer::Ok, {}};
    case MessageYesNo:
        return {Answer::No, {}};
    default:
        return {Answer::Cancel, {}};
    }
}

DialogAnswer DialogService::Ask(const DialogRequest &request)
{
    ServiceState &state = State();
    Presenter show;
    DialogRequest asked = request;
    {
        // Every request is logged, including ones answered from the queue or by default and those
        // arriving while the program ends.
        std::lock_guard guard(state.Lock);
        Keep(state.Asked, request);
        if (!state.Ending) {
            // A queued answer wins over Unattended and over a missing presenter, but not over
            // Ending: while ending, the queue is left untouched.
            if (!state.Queued.empty()) {
                DialogAnswer answer = state.Queued.front();
                state.Queued.pop_front();
                return answer;
            }
            if (state.Unattended || !state.Show)
                return DefaultAnswer(request);
            show = state.Show;
            // Serials start at 1, so the default 0 in a request never names an open one.
            asked.Serial = ++state.LastSerial;
            state.Open.push_back({asked, false, {}});
        }
    }
    // show stays empty only when Ending was set, since every other path without a presenter has
    // already returned.
    if (!show) { // the program is ending
        CoreLog::Report(LogArea::Dialogs, Said(request));
        return DefaultAnswer(request);
    }
    // Called without the lock, because it can block until the user answers; meanwhile other
    // threads may withdraw this request.
    DialogAnswer answer = show(asked);
    std::lock_guard guard(state.Lock);
    const auto open = std::find_if(state.Open.begin(), state.Open.end(), [&](const OpenRequest &o) {
        return o.Request.Serial == asked.Serial;
    });
    if (open != state.Open.end()) {
        // A withdrawn request gets the default answer even when the user did answer before the
        // window closed.
        if (open->Withdrawn)
            answer = DefaultAnswer(request);
        state.Open.erase(open);
    }
    return answer;
}

Answer DialogService::Question(std::u16string_view title, std::u16string_view question)
{
    DialogRequest request;
    request.Kind = DialogKind::Question;
    request.Title = title;
    request.Text = question;
    return Ask(request).Result;
}

void DialogService::Notice(std::u16string_view notice, int pictureKind)
{
    DialogRequest request;
    request.Kind = DialogKind::Notice;
    request.Text = notice;
    request.PictureKind = pictureKind;
    Ask(request);
}

Answer DialogService::Message(std::u16string_view text, std::u16string_view caption, int style)
{
    DialogRequest request;
    request.Kind = DialogKind::Message;
    request.Title = caption;
    request.Text = text;
    request.Style = style;
    return Ask(request).Result;
}

std::string DialogService::OpenFile(std::u16string_view title, std::u16string_view filter,
                                    std::string_view startPath)
{
    DialogRequest request;
    request.Kind = DialogKind::OpenFile;
    request.Title = title;
    request.Text = filter;
    request.Path = startPath;
    return ChosenPath(Ask(request));
}

std::string DialogService::OpenProgram(std::u16string_view title, std::string_view startPath)
{
    DialogRequest request;
    request.Kind = DialogKind::OpenFile;
    request.Title = title;
    request.Text = u"*";
    request.Path = startPath;
    request.ProgramsOnly = true;
    return ChosenPath(Ask(request));
}

std::string DialogService::SaveFile(std::u16string_view title, std::u16string_view filter,
                                    std::string_view startPath)
{
    DialogRequest request;
    request.Kind = DialogKind::SaveFile;
    request.Title = title;
    request.Text = filter;
    request.Path = startPath;
    return ChosenPath(Ask(request));
}

bool DialogService::ChooseDays(std::u16string_view title, std::string &first, std::string &last)
{
    DialogRequest request;
    request.Kind = DialogKind::DayRange;
    request.Title = title;
    request.FirstDay = first;
    request.LastDay = last;
    const DialogAnswer answer = Ask(request);
    // first and last keep the offered days unless the answer is Ok.
    if (answer.Result != Answer::Ok)
        return false;
    first = answer.FirstDay;
    last = answer.LastDay;
    return true;
}

void DialogService::Install(Presenter presenter)
{
    std::lock_guard guard(State().Lock);
    State().Show = std::move(presenter);
}

DialogService::Presenter DialogService::Installed()
{
    std::lock_guard guard(State().Lock);
    return State().Show;
}

void DialogService::Withdraw(std::string_view topic)
{
    std::vector<std::function<void()>> closers;
    {
        std::lock_guard guard(State().Lock);
        closers = WithdrawOpen(State(), [&](const DialogRequest &request) {
            // An empty topic withdraws nothing, so a request without a Topic can never be matched
            // by name.
            return !topic.empty() && request.Topic == topic;
        });
    }
    RunAll(closers);
}

// Three outcomes: if the request is still open, the closer is stored; if it is already withdrawn,
// the closer runs at once on this thread; if it is no longer open, the closer is dropped without
// running.
void DialogService::WhenWithdrawn(std::uint64_t serial, std::function<void()> close)
{
    {
        std::lock_guard guard(State().Lock);
        for (OpenRequest &open : State().Open) {
            if (open.Request.Serial != serial)
                continue;
            if (!open.Withdrawn) {
                open.Closers.push_back(std::move(close));
                return;
            }
            break;
        }
        const auto &open = State().Open;
        if (std::none_of(open.begin(), open.end(),
                         [&](const OpenRequest &o) { return o.Request.Serial == serial; }))
            return; // answered already
    }
    // Runs after the lock is released, for the same reentrancy reason as the closers in
    // WithdrawOpen.
    close();
}

void DialogService::SetEnding(bool ending)
{
    std::vector<std::function<void()>> closers;
    {
        std::lock_guard guard(State().Lock);
        State().Ending = ending;
        // Clearing Ending withdraws nothing and reopens nothing; only later requests are affected.
        if (ending)
            closers = WithdrawOpen(State(), [](const DialogRequest &) { return true; });
    }
    RunAll(closers);
}

bool DialogService::Ending()
{
    std::lock_guard guard(State().Lock);
    return State().Ending;
}

void DialogService::PreAnswer(Answer result, std::string path)
{
    std::lock_guard guard(State().Lock);
    // Answers are taken first in, first out, one per request.
    State().Queued.push_back({result, std::move(path)});
}

void DialogService::PreAnswer(DialogAnswer answer)
{
    std::lock_guard guard(State().Lock);
    State().Queued.push_back(std::move(answer));
}

void DialogService::SetUnattended(bool unattended)
{
    std::lock_guard guard(State().Lock);
    State().Unattended = unattended;
}

bool DialogService::Unattended()
{
    std::lock_guard guard(State().Lock);
    return State().Unattended;
}

std::vector<DialogRequest> DialogService::Log()
{
    std::lock_guard guard(State().Lock);
    return State().Asked;
}

std::vector<DialogRequest> DialogService::WithdrawnLog()
{
    std::lock_guard guard(State().Lock);
    return State().Withdrawn;
}

void DialogService::Reset()
{
    std::lock_guard guard(State().Lock);
    State().Queued.clear();
    State().Asked.clear();
    State().Withdrawn.clear();
    // The presenter, Unattended, the open requests and the serial counter are kept.
    State().Ending = false;
}
