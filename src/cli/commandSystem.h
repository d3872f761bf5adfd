#pragma once
// What the command needs of its operating system: the standard streams, a
// wake-up for the main thread, Ctrl-C, the console for the question, the
// paths the engine is given, the user's language and the devices. One
// header; posix/ and win32/ implement it and the CMakeLists picks one.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "texts/uiTexts.h"

// The program's name in its texts, and which usage and help texts it shows.
extern const char16_t* const programName;
extern const uiText usageTextId;
extern const uiText helpTextId;
// The music folder below a device as the platform's users spell it.
extern const char16_t* const musicFolderSpelling;

// Standard output or standard error. Text is UTF-8 here; a console gets it
// the way it shows it.
class standardStream {
public:
    enum class which { output, error };
    explicit standardStream(which stream);
    ~standardStream();
    standardStream(const standardStream&) = delete;
    standardStream& operator=(const standardStream&) = delete;

    // A terminal or console a person reads, not a file or a pipe.
    bool isConsole() const;
    // Its width in columns, asked each time (a window can be resized); 80
    // when it cannot be had.
    int columns() const;
    // False when not all of it could be written.
    bool write(std::string_view text) const;
    // What takes the cursor back to the line start with the line erased,
    // when columnsDrawn columns stand on it.
    std::string lineEraser(int columnsDrawn) const;

private:
    struct state;
    std::unique_ptr<state> own;
};

// How a file or a pipe is written. On Windows the console's output code page
// (the system's when there is no console) with CRLF line ends, as cmd's
// type, more and findstr and Notepad read them, or UTF-8 when utf8 is asked
// for; on POSIX UTF-8 either way. Chosen once, before the first write.
void writeRedirectedAsUtf8(bool utf8);
// The code page in which a file or a pipe could not hold some character of
// what was written (each was written as ?); none when nothing was lost.
std::optional<unsigned> codePageThatLostCharacters();

// Wakes the main thread from waitForNews; raise() may be called from any
// thread and from the interrupt handler.
class wakeSignal {
public:
    wakeSignal();
    ~wakeSignal();
    wakeSignal(const wakeSignal&) = delete;
    wakeSignal& operator=(const wakeSignal&) = delete;

    bool isOpen() const;
    void raise() const;

    // The implementation's own; waitForNews and interruptWatch reach into it.
    struct state;
    std::unique_ptr<state> own;
};

// Ctrl-C (and on Windows Ctrl-Break) as the cancel button: the first press
// is noted and wakes the main thread; a second one ends the process at once.
class interruptWatch {
public:
    explicit interruptWatch(const wakeSignal& wake);
    ~interruptWatch();  // the previous handling comes back
    interruptWatch(const interruptWatch&) = delete;
    interruptWatch& operator=(const interruptWatch&) = delete;

    // True once after a first press.
    bool take();
};

// While one exists, threads started meanwhile never take the interrupt, so
// that it always reaches the main thread.
class interruptsHeldBack {
public:
    interruptsHeldBack();
    ~interruptsHeldBack();
    interruptsHeldBack(const interruptsHeldBack&) = delete;
    interruptsHeldBack& operator=(const interruptsHeldBack&) = delete;
};

// Where the overwrite question is asked: the terminal or console, and only
// when standard input is one too, so that a run in a pipeline or with input
// redirected never waits for an answer nobody can give.
class questionTerminal {
public:
    // wanted: there is a question to ask (no --yes or --no).
    explicit questionTerminal(bool wanted);
    ~questionTerminal();
    questionTerminal(const questionTerminal&) = delete;
    questionTerminal& operator=(const questionTerminal&) = delete;

    bool isOpen() const;
    // Writes the question (UTF-8, already made safe) and its prompt.
    void ask(const std::string& question);
    // Reads what has arrived; true once the answer is complete, yes for
    // "y" or "yes" in any case. An end of input is No.
    bool readAnswer(bool& yes);
    // Ends the prompt line of a question that will not be answered.
    void abandon();

    // The implementation's own; waitForNews reaches into it.
    struct state;
    std::unique_ptr<state> own;
};

// Sleeps until the wake signal is raised, the milliseconds have passed or,
// while a question is pending, the terminal has input for it; true in the
// last case.
bool waitForNews(const wakeSignal& wake, const questionTerminal& terminal, bool asking, int milliseconds);

// A path as the user gave it (UTF-8, or bytes on POSIX) as the engine takes
// it: absolute, taken from the working folder when relative. Empty when it
// cannot be made.
std::u16string enginePath(const std::string& path);
// The root of a DEVICE argument as the engine takes it: on Windows a drive
// letter alone (E:) means that drive's root.
std::u16string deviceRoot(const std::string& device);

// The user's language from the locale (POSIX) or the display language
// (Windows): Japanese for Japanese, English otherwise.
uiLanguage userLanguage();

// The system's message for its error number (errno, GetLastError) in the
// language, on one line; empty where the system has none in that language.
std::u16string systemMessage(int error, uiLanguage language);

// The output folder as a run needs it, each giving 0 or the system's error
// number: one folder level made, and a file made in it and gone again at
// once, so that a folder that cannot be written to is found before the run.
int makeOutputFolder(const std::u16string& path);
int tryWritingInto(const std::u16string& folder);
