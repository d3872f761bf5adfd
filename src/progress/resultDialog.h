#pragma once
// The results dialog: the lines of the last transfer in two tabs, "正常終了"
// for the normal lines and "エラー終了" for the error lines.
//
// Use: construct once with the module instance, point lists at the shared
// message lists, and for every showing set style = DIALOG_STYLE, cx = 210,
// cy = 170 and call create(owner). Each showing builds its controls anew and
// fills them from the lists as they are then; Esc or the close box ends it.
// It opens with the focus in the visible list; Tab moves between that list
// and the tabs.
#include <memory>
#include <string>
#include <vector>

#include "engine/messageLists.h"
#include "window/controls.h"
#include "window/dialogBase.h"

class resultDialog : public dialogBase {
public:
    explicit resultDialog(HINSTANCE instance) : dialogBase(instance) {}

    LRESULT windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    bool createControls() override;

    std::unique_ptr<tabControl> tab;
    std::unique_ptr<listboxControl> normalList;
    std::unique_ptr<listboxControl> errorList;
    messageLists* lists = nullptr;  // not owned

private:
    bool createTab(const RECT& client);
    bool createList(std::unique_ptr<listboxControl>& slot, const RECT& area);
    void showTab(int index);
    void focusVisibleList();
};

// The tab a showing opens on: the error lines when there are any.
int openingTab(const messageLists& lists);

// Appends every line to the box in order and lets the box scroll as far as
// the widest line plus a vertical scroll bar. Always true.
bool fillListBox(const std::vector<std::u16string>& list, const listboxControl& listBox);
