// Opens one of the dialogs as the program shows it, for screenshots:
//   dialogShowcase progress   a transfer of 400 generated tracks under way
//   dialogShowcase results    the lines of a transfer with some errors
// Not a test; take-screenshots runs it under Xvfb.
#include <windows.h>

#include <cstring>
#include <string>

#include "boxBuilder.h"
#include "progress/doingDialog.h"
#include "progress/resultDialog.h"
#include "tempFolder.h"

namespace {

// Picks a dialog by the single command line word, sets its style and size by hand and runs it,
// with the result of create as the exit status. The progress dialog gets a real transfer between
// two temporary folders, filled beforehand with small generated tracks. The result dialog gets
// fixed lines and touches no files.
void writeTracks(const fixture::tempFolder& folder, int count) {
    const std::string title = std::string(1, fixture::copyrightSign) + "nam";
    const std::string artist = std::string(1, fixture::copyrightSign) + "ART";
    for (int i = 0; i < count; ++i)
        fixture::writeFile((folder / ("T" + std::to_string(i) + ".m4a")).string(),
                           fixture::trackFile(fixture::textItem(title, "Song " + std::to_string(i)) +
                                              fixture::textItem(artist, "Artist")));
}

int showProgress(HINSTANCE instance) {
    fixture::tempFolder source, destination;
    writeTracks(source, 400);
    // These strings are named locals declared before the dialog, so the pointers from c_str() stay
    // valid until it is destroyed.
    const std::u16string from = u"\\\\?\\" + source.text(), to = u"\\\\?\\" + destination.text();
    messageLists lists;
    doingDialog dialog(instance, from.c_str(), to.c_str());
    dialog.command.lists = &lists;
    dialog.setText(u"Wrenfold中 -E: MYIPOD-");
    dialog.style = DIALOG_STYLE;
    dialog.cx = 135;
    dialog.cy = 63;
    return dialog.create(nullptr);
}

int showResults(HINSTANCE instance) {
    // The dialog is given only a pointer to the lists, so they are declared first and outlive it.
    messageLists lists;
    lists.normalLines = {u"2026/12/22 01:23:45 処理を開始しました。",
                         u"正常終了:1-01 夜明けのスキャット.m4a",
                         u"正常終了:1-02 Extended Mix of a Rather Long Song Title (Live at Budokan 1979).m4a",
                         u"スキップ:1-03 Interlude.m4a",
                         u"2026/12/22 01:24:02 処理を終了しました。"};
    lists.errorLines = {u"対応していないファイル種別です。:KQRT.mp3",
                        u"処理が失敗しました。:WXYZ.m4a"};
    resultDialog dialog(instance);
    dialog.lists = &lists;
    dialog.style = DIALOG_STYLE;
    dialog.cx = 210;
    dialog.cy = 170;
    return dialog.create(nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    if (argc == 2 && std::strcmp(argv[1], "progress") == 0) return showProgress(instance);
    if (argc == 2 && std::strcmp(argv[1], "results") == 0) return showResults(instance);
    // A missing, unknown or extra argument ends here with 2, before a window is opened.
    return 2;
}
