#pragma once
// The seven controls. They differ only in their window class; the progress
// bar and the tab control register theirs with the common-controls library
// when constructed, so construct the object before anything creates such a
// window.
#include "window/controlBase.h"

class buttonControl : public controlBase {
public:
    using controlBase::controlBase;
    std::u16string className() const override;
};

class comboboxControl : public controlBase {
public:
    using controlBase::controlBase;
    std::u16string className() const override;
};

class editControl : public controlBase {
public:
    using controlBase::controlBase;
    std::u16string className() const override;
};

class listboxControl : public controlBase {
public:
    using controlBase::controlBase;
    std::u16string className() const override;
};

class progressbarControl : public controlBase {
public:
    explicit progressbarControl(HINSTANCE instance);
    std::u16string className() const override;
};

class staticControl : public controlBase {
public:
    using controlBase::controlBase;
    std::u16string className() const override;
};

class tabControl : public controlBase {
public:
    explicit tabControl(HINSTANCE instance);
    std::u16string className() const override;
};
