#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Every modal dialog and message box of the program is asked for through this
// service. The user interface installs the presenter that shows the real windows;
// tests queue answers instead, so that no test ever waits on a window. Callable from
// any thread (the presenter brings the window to the user-interface thread).
//
// A request that is no longer wanted can be withdrawn while it is open: its window
// closes and its caller gets the default answer, as if nothing could be shown. While
// the program ends, nothing more is shown at all: what would have been said goes to
// the log.

enum class DialogKind {
    Question, // the question dialog: Yes, No, or Closed (close box, Escape)
    Notice,   // the notice dialog with a picture; the answer is Ok
    Message,  // a standard message box with the buttons and icon of Style
    OpenFile, // choosing an existing file; Path is the start path, Text the filter
    SaveFile, // naming a file to write; Path is the start path, Text the filter
    DayRange, // choosing a first and a last day; FirstDay and LastDay are offered
};

// What the user answered: the button pressed, or Closed when the window was closed
// without one.
enum class Answer {
    Ok,
    Cancel,
    Yes,
    No,
    Closed,
};

// Message box styles: one button set, optionally one icon and the top-most flag.
inline constexpr int MessageOkOnly = 0x0;
inline constexpr int MessageOkCancel = 0x1;
inline constexpr int MessageYesNo = 0x4;
inline constexpr int MessageButtonMask = 0xF;
// Enter answers with the second button (No, Cancel): for questions whose Yes loses data.
inline constexpr int MessageDefaultSecond = 0x100;
inline constexpr int MessageIconError = 0x10;
inline constexpr int MessageIconQuestion = 0x20;
inline constexpr int MessageIconWarning = 0x30;
inline constexpr int MessageIconInformation = 0x40;
inline constexpr int MessageIconMask = 0xF0;
inline constexpr int MessageTopMost = 0x40000; // above every window, brought to the front

struct DialogRequest {
    DialogKind Kind = DialogKind::Message;
    std::u16string Title; // window title or message box caption
    std::u16string Text;  // question, notice or message; the name filter for OpenFile
    int Style = 0;        // Message: buttons, icon, top-most
    int PictureKind = 1;  // Notice: 2 selects the second picture, any other the first
    std::string Path;     // OpenFile: start folder or file (UTF-8)
    // OpenFile: offer only folders and the files the user may run.
    bool ProgramsOnly = false;
    // DayRange: the days offered, ISO dates ("2026-05-31").
    std::string FirstDay;
    std::string LastDay;
    // What the request is about, for Withdraw; empty when it cannot be withdrawn by name.
    std::string Topic;
    // Names the open request (set by Ask): presenters use it with WhenWithdrawn.
    std::uint64_t Serial = 0;
};

struct DialogAnswer {
    DialogAnswer() = default;
    DialogAnswer(Answer result, std::string path) : Result(result), Path(std::move(path)) {}

    Answer Result = Answer::Closed;
    std::string Path; // OpenFile, SaveFile: the chosen file (UTF-8), empty when cancelled
    // DayRange: the days chosen, ISO dates, the first not after the last.
    std::string FirstDay;
    std::string LastDay;
};

class DialogService
{
public:
    using Presenter = std::function<DialogAnswer(const DialogRequest &)>;

    // The question dialog: Yes, No or Closed.
    static Answer Question(std::u16string_view title, std::u16string_view question);
    // The notice dialog; its title is set by the dialog itself.
    static void Notice(std::u16string_view notice, int pictureKind);
    // A standard message box: Ok, Cancel, Yes or No.
    static Answer Message(std::u16string_view text, std::u16string_view caption, int style);
    // Choosing an existing file; empty when cancelled.
    static std::string OpenFile(std::u16string_view title, std::u16string_view filter,
                                std::string_view startPath);
    // Choosing an existing program, a file the user may run; empty when cancelled.
    static std::string OpenProgram(std::u16string_view title, std::string_view startPath);
    // Naming a file to write (an existing one only after the user agreed to replace it);
    // empty when cancelled.
    static std::string SaveFile(std::u16string_view title, std::u16string_view filter,
                                std::string_view startPath);
    // Choosing a range of days, offering first..last (ISO dates); false when cancelled,
    // else first and last hold the days chosen.
    static bool ChooseDays(std::u16string_view title, std::string &first, std::string &last);

    // Any kind of request; used by the operations above and by windows of their own.
    static DialogAnswer Ask(const DialogRequest &request);

    // The user interface installs the real windows here (nullptr removes them).
    static void Install(Presenter presenter);
    // The installed presenter; empty when none.
    static Presenter Installed();

    // Withdraws the open requests about `topic`: their windows close and their callers
    // get DefaultAnswer (a question counts as closed, that is as no). Any thread.
    static void Withdraw(std::string_view topic);
    // For presenters: `close` runs once, on the withdrawing thread, when the open
    // request `serial` is withdrawn (at once when it already was; never when it has been
    // answered).
    static void WhenWithdrawn(std::uint64_t serial, std::function<void()> close);
    // The program is ending (set when the main window closes): from now on requests show
    // nothing and get DefaultAnswer, their text goes to the log, and the requests open
    // now are withdrawn. False again for a new main window.
    static void SetEnding(bool ending);
    static bool Ending();

    // Test hooks. A queued answer is taken by the next request, which then shows
    // nothing. Unattended: requests without a queued answer show nothing either and get
    // DefaultAnswer. The latest 256 requests are logged.
    static void PreAnswer(Answer result, std::string path = {});
    static void PreAnswer(DialogAnswer answer);
    static void SetUnattended(bool unattended);
    static bool Unattended();
    static std::vector<DialogRequest> Log();
    // The requests withdrawn while they were open, the latest 256, oldest first.
    static std::vector<DialogRequest> WithdrawnLog();
    static void Reset(); // clears queue and logs, and ends the ending

    // The answer when nothing can be shown: closed, cancelled, or No for yes/no boxes.
    static DialogAnswer DefaultAnswer(const DialogRequest &request);
};
