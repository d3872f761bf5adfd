// The command on POSIX: descriptors, a pipe to wake the main thread, SIGINT,
// /dev/tty for the question, the working folder, the locale, the mounts.
#include "cli/commandSystem.h"

#include <fcntl.h>
#include <locale.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "cli/questionAnswer.h"
#include "platform/copyFile.h"
#include "platform/posix/uniqueHandle.h"
#include "platform/posix/writeAll.h"
#include "platform/text.h"
#include "workingFolder.h"

const char16_t* const programName = u"tidewren";
const uiText usageTextId = uiText::usagePosix;
const uiText helpTextId = uiText::helpPosix;
const char16_t* const musicFolderSpelling = u"iPod_Control/Music";

namespace {

std::string workingFolder() {
    std::vector<char> buffer(4096);
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE) return {};
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

}  // namespace

// ---- the standard streams

// Files and pipes get the UTF-8 bytes as they are: nothing to choose or lose.
void writeRedirectedAsUtf8(bool) {}
std::optional<unsigned> codePageThatLostCharacters() { return std::nullopt; }

struct standardStream::state {
    int descriptor;
};

standardStream::standardStream(which stream)
    : own(new state{stream == which::output ? STDOUT_FILENO : STDERR_FILENO}) {}
standardStream::~standardStream() = default;

bool standardStream::isConsole() const { return ::isatty(own->descriptor) == 1; }

int standardStream::columns() const {
    winsize size{};
    if (::ioctl(own->descriptor, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
    return 80;
}

bool standardStream::write(std::string_view text) const { return platform::writeAll(own->descriptor, text); }

std::string standardStream::lineEraser(int) const { return "\r\033[K"; }

// ---- waking the main thread: a pipe, both ends non-blocking

struct wakeSignal::state {
    platform::fileDescriptor readEnd, writeEnd;
};

wakeSignal::wakeSignal() : own(new state) {
    int ends[2];
    if (::pipe2(ends, O_NONBLOCK | O_CLOEXEC) != 0) return;
    own->readEnd.reset(ends[0]);
    own->writeEnd.reset(ends[1]);
}

wakeSignal::~wakeSignal() = default;

bool wakeSignal::isOpen() const { return own->readEnd.isSet(); }

// A full pipe already wakes the main thread, so a failed write loses nothing.
void wakeSignal::raise() const {
    const char signal = 0;
    [[maybe_unused]] const ssize_t ignored = ::write(own->writeEnd.get(), &signal, 1);
}

// ---- SIGINT. The handler only notes the signal and wakes the main thread.
// A second Ctrl-C removes the temporary file of the copy in hand and meets
// the default action, which ends the process at once.

namespace {

volatile sig_atomic_t interrupted = 0;
volatile sig_atomic_t pressed = 0;
int wakeEnd = -1;
struct sigaction previous;

void noteInterrupt(int) {
    if (pressed) {
        platform::removeCopyInHand();
        ::signal(SIGINT, SIG_DFL);
        ::raise(SIGINT);
        return;
    }
    pressed = 1;
    interrupted = 1;
    const char signal = 0;
    [[maybe_unused]] const ssize_t ignored = ::write(wakeEnd, &signal, 1);
}

sigset_t interruptOnly() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    return set;
}

}  // namespace

interruptWatch::interruptWatch(const wakeSignal& wake) {
    wakeEnd = wake.own->writeEnd.get();
    interrupted = 0;
    pressed = 0;
    sigaction(SIGINT, nullptr, &previous);
    // A shell that starts a job with SIGINT ignored means it to stay so.
    if (previous.sa_handler == SIG_IGN) return;
    struct sigaction action {};
    action.sa_handler = noteInterrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
}

interruptWatch::~interruptWatch() { sigaction(SIGINT, &previous, nullptr); }

bool interruptWatch::take() {
    if (!interrupted) return false;
    interrupted = 0;
    return true;
}

// Blocked in this thread, and so in the worker it starts meanwhile.
interruptsHeldBack::interruptsHeldBack() {
    const sigset_t set = interruptOnly();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

interruptsHeldBack::~interruptsHeldBack() {
    const sigset_t set = interruptOnly();
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

// ---- the question on the controlling terminal

struct questionTerminal::state {
    platform::fileDescriptor descriptor;
    std::string typed;
};

questionTerminal::questionTerminal(bool wanted) : own(new state) {
    if (wanted && ::isatty(STDIN_FILENO) == 1) own->descriptor.reset(::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC));
}

questionTerminal::~questionTerminal() = default;

bool questionTerminal::isOpen() const { return own->descriptor.isSet(); }

void questionTerminal::ask(const std::string& question) {
    own->typed.clear();
    platform::writeAll(own->descriptor.get(), question);
}

bool questionTerminal::readAnswer(bool& yes) {
    char bytes[256];
    const ssize_t got = ::read(own->descriptor.get(), bytes, sizeof bytes);
    if (got < 0 && errno == EINTR) return false;
    if (got > 0) own->typed.append(bytes, static_cast<std::size_t>(got));
    const std::size_t end = own->typed.find('\n');
    if (got > 0 && end == std::string::npos) return false;
    if (got <= 0) abandon();  // no Enter was echoed to end the prompt line
    yes = got > 0 && isYes(own->typed.substr(0, end));
    return true;
}

void questionTerminal::abandon() { platform::writeAll(own->descriptor.get(), "\n"); }

bool waitForNews(const wakeSignal& wake, const questionTerminal& terminal, bool asking, int milliseconds) {
    pollfd watched[2] = {{wake.own->readEnd.get(), POLLIN, 0}, {terminal.own->descriptor.get(), POLLIN, 0}};
    const int count = ::poll(watched, asking ? 2 : 1, milliseconds);
    char bytes[256];
    while (::read(wake.own->readEnd.get(), bytes, sizeof bytes) > 0) {
    }
    return count > 0 && asking && watched[1].revents != 0;
}

// ---- paths, language

std::string resolveAgainst(const std::string& path, const std::string& workingFolder) {
    if (path.empty() || path[0] == '/') return path;
    if (workingFolder.empty()) return {};
    return workingFolder.back() == '/' ? workingFolder + path : workingFolder + "/" + path;
}

std::u16string enginePathFrom(const std::string& path, const std::string& workingFolder) {
    return platform::fromUtf8Escaped(resolveAgainst(path, workingFolder));
}

std::u16string enginePath(const std::string& path) { return enginePathFrom(path, workingFolder()); }

std::u16string deviceRoot(const std::string& device) { return enginePath(device); }

// The first of these that is set decides, as for the C library's messages.
uiLanguage userLanguage() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value == nullptr || *value == '\0') continue;
        return std::string(value).compare(0, 2, "ja") == 0 ? uiLanguage::japanese : uiLanguage::english;
    }
    return uiLanguage::english;
}

// ---- the system's messages: the C library's, in the language's locale with
// UTF-8 text. A library without the language's translations answers in
// English; that is no message in the language.

namespace {

locale_t messageLocale(const char* name) {
    const locale_t utf8 = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    if (utf8 == static_cast<locale_t>(nullptr)) return utf8;
    const locale_t both = ::newlocale(LC_MESSAGES_MASK, name, utf8);
    if (both == static_cast<locale_t>(nullptr)) ::freelocale(utf8);
    return both;
}

std::string messageIn(locale_t locale, int error) {
    return locale == static_cast<locale_t>(nullptr) ? std::string() : std::string(::strerror_l(error, locale));
}

}  // namespace

std::u16string systemMessage(int error, uiLanguage language) {
    // Made once and kept: the process ends soon after the run.
    static const locale_t english = messageLocale("C");
    static const locale_t japanese = messageLocale("ja_JP.UTF-8");
    const std::string inEnglish = messageIn(english, error);
    if (language == uiLanguage::english) return platform::fromUtf8(inEnglish);
    const std::string inJapanese = messageIn(japanese, error);
    return inJapanese == inEnglish ? std::u16string() : platform::fromUtf8(inJapanese);
}

// ---- the output folder

int makeOutputFolder(const std::u16string& path) {
    return ::mkdir(platform::toUtf8Escaped(path).c_str(), 0777) == 0 ? 0 : errno;
}

// An unnamed file where the file system can make one (nothing to see even
// for a moment), else a named one removed at once.
int tryWritingInto(const std::u16string& folder) {
    const std::string path = platform::toUtf8Escaped(folder);
    platform::fileDescriptor unnamed(::open(path.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
    if (unnamed.isSet()) return 0;
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return errno;
    const std::string probe = path + "/.tidewren-probe-" + std::to_string(::getpid());
    platform::fileDescriptor named(::open(probe.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600));
    if (!named.isSet()) return errno;
    ::unlink(probe.c_str());
    return 0;
}
