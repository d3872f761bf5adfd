#pragma once
// A dialog for the framework's tests: creates the controls a test asks for
// and, once its modal loop runs, hands itself to the test's probe, then
// ends with the code the probe leaves in endCode.
#include <functional>
#include <memory>
#include <vector>

#include "window/controlBase.h"
#include "window/dialogBase.h"

constexpr UINT WM_PROBE = WM_APP + 40;

class probeDialog : public dialogBase {
public:
    explicit probeDialog(HINSTANCE instance) : dialogBase(instance) {
        style = DIALOG_STYLE;
        cx = 135;
        cy = 63;
    }

    LRESULT windowProc(HWND window, UINT message, WPARAM, LPARAM) override {
        seen.push_back(message);
        if (message == WM_INITDIALOG) {
            createControls();
            PostMessageW(window, WM_PROBE, 0, 0);
            return 1;
        }
        if (message == WM_PROBE) {
            if (probe) probe(*this);
            EndDialog(window, endCode);
            return 1;
        }
        return 0;
    }

    bool createControls() override {
        for (auto& control : controls)
            if (!control->create(this)) return false;
        return true;
    }

    std::vector<std::unique_ptr<controlBase>> controls;
    std::function<void(probeDialog&)> probe;
    int endCode = 7;
    std::vector<UINT> seen;
};
