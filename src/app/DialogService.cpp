#include "app/DialogService.h"

#include <mutex>

namespace
{

constexpr std::size_t MaxLogged = 256;

struct ServiceState {
    std::mutex Lock;
    DialogService::Presenter Show;
    std::deque<DialogAnswer> Queued;
    std::vector<DialogRequest> Asked;
    bool Unattended = false;
};

ServiceState &State()
{
    static ServiceState state;
    return state;
}

std::string ChosenPath(const DialogAnswer &answer)
{
    return answer.Result == Answer::Ok ? answer.Path : std::string();
}

} // namespace

DialogAnswer DialogService::DefaultAnswer(const DialogRequest &request)
{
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
    Presenter show;
    {
        ServiceState &state = State();
        std::lock_guard guard(state.Lock);
        // Only the latest requests are kept: the log serves tests, not the running program.
        if (state.Asked.size() >= MaxLogged)
            state.Asked.erase(state.Asked.begin());
        state.Asked.push_back(request);
        if (!state.Queued.empty()) {
            DialogAnswer answer = state.Queued.front();
            state.Queued.pop_front();
            return answer;
        }
        if (state.Unattended || !state.Show)
            return DefaultAnswer(request);
        show = state.Show;
    }
    return show(request);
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

void DialogService::PreAnswer(Answer result, std::string path)
{
    std::lock_guard guard(State().Lock);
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

void DialogService::Reset()
{
    std::lock_guard guard(State().Lock);
    State().Queued.clear();
    State().Asked.clear();
}
