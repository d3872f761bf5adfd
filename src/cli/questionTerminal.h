#pragma once
// Where the overwrite question is asked: the controlling terminal, and only
// when standard input is a terminal too, so that a run in a pipeline or
// with input redirected never waits for an answer nobody can give.
#include <string>

class questionTerminal {
public:
    // wanted: there is a question to ask (no --yes or --no).
    explicit questionTerminal(bool wanted);
    ~questionTerminal();
    questionTerminal(const questionTerminal&) = delete;
    questionTerminal& operator=(const questionTerminal&) = delete;

    bool isOpen() const { return descriptor >= 0; }
    int readDescriptor() const { return descriptor; }

    // Writes the question with its " [y/N] " prompt.
    void ask(const std::u16string& question);
    // Reads what has arrived; true once the answer is complete, yes for
    // "y" or "yes" in any case. An end of input is No.
    bool readAnswer(bool& yes);
    // Ends the prompt line of a question that will not be answered.
    void abandon();

private:
    int descriptor = -1;
    std::string typed;
};

// The answer line means Yes.
bool isYes(std::string line);
