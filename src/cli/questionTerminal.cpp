/*
 * Puts a question on the controlling terminal and gathers the typed answer over as many reads as
 * it takes. ask empties typed, so it must come before the readAnswer calls, and both need isOpen()
 * to be true.
 */
#include "questionTerminal.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>

#include "descriptorOutput.h"
#include "shownText.h"

questionTerminal::questionTerminal(bool wanted) {
    // O_CLOEXEC keeps the descriptor from programs started later.
    if (wanted && ::isatty(STDIN_FILENO) == 1) descriptor = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
}

questionTerminal::~questionTerminal() {
    if (descriptor >= 0) ::close(descriptor);
}

void questionTerminal::ask(const std::u16string& question) {
    typed.clear();
    writeAll(descriptor, shownLines(question) + " [y/N] ");
}

bool questionTerminal::readAnswer(bool& yes) {
    char bytes[256];
    const ssize_t got = ::read(descriptor, bytes, sizeof bytes);
    // A signal broke off the read: nothing is lost, and the caller asks again later.
    if (got < 0 && errno == EINTR) return false;
    if (got > 0) typed.append(bytes, static_cast<std::size_t>(got));
    const std::size_t end = typed.find('\n');
    if (got > 0 && end == std::string::npos) return false;
    if (got <= 0) abandon();  // no Enter was echoed to end the prompt line
    // At the end of input even a typed "y" without Enter is No.
    yes = got > 0 && isYes(typed.substr(0, end));
    return true;
}

void questionTerminal::abandon() { writeAll(descriptor, "\n"); }

bool isYes(std::string line) {
    line.erase(std::remove_if(line.begin(), line.end(), [](unsigned char c) { return std::isspace(c); }),
               line.end());
    std::transform(line.begin(), line.end(), line.begin(), [](unsigned char c) { return std::tolower(c); });
    return line == "y" || line == "yes";
}
