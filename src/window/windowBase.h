#pragma once
// Root of every window object. The object carries its window's creation
// parameters until the window exists and its handle afterwards.
//
// Use: construct a concrete control or dialog with the module instance, fill
// text (through setText), style, exStyle, id and the four position fields,
// then call create(parent). Once attached, setText also reaches the window;
// getText and clearText act on the live window text.
#include <windows.h>

#include <cstdint>
#include <string>

class windowBase {
public:
    explicit windowBase(HINSTANCE instance) : instance(instance) {}
    virtual ~windowBase() = default;
    windowBase(const windowBase&) = delete;
    windowBase& operator=(const windowBase&) = delete;

    // Every message of the bound window passes through here.
    virtual LRESULT windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) = 0;
    virtual std::u16string className() const;
    // 1 (or a dialog's end code) on success; 0 on failure.
    virtual int create(windowBase* parent) = 0;

    // Stores the text; once attached it also becomes the window text, and
    // the answer is whether that worked.
    bool setText(const std::u16string& newText);

    // Binding to a window and back; used by the shared procedures.
    void bind(HWND window);
    void unbind();

    bool attached = false;
    std::u16string text;
    std::uint32_t exStyle = 0;
    std::uint32_t style = 0;
    std::int16_t x = 0;  // controls: client pixels of the parent; dialogs: dialog units
    std::int16_t y = 0;
    std::int16_t cx = 0;
    std::int16_t cy = 0;
    HINSTANCE instance;
    HWND hwnd = nullptr;
    HWND parentHwnd = nullptr;
    std::uint32_t id = 0;
    windowBase* parent = nullptr;  // not owned
};

// The window text read through a buffer of maximumCount characters
// (terminator included), up to its first NUL.
std::u16string getText(const windowBase& control, int maximumCount);
// Empties the window text (not the stored text); whether that worked.
bool clearText(const windowBase& control);
