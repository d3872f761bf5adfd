#include "commandLine.h"

namespace {

bool isOption(const std::string& arg) { return arg.size() > 1 && arg[0] == '-'; }

parsedCommandLine failure(const std::string& error) {
    parsedCommandLine result;
    result.error = error;
    return result;
}

}  // namespace

const char* const usageLine =
    "使い方: tidewren [--yes | --no] [--m4a-only] [DEVICE] OUTPUT\n"
    "        tidewren --list\n"
    "詳しくは tidewren --help\n";

const char* const helpText =
    "使い方: tidewren [--yes | --no] [--m4a-only] [DEVICE] OUTPUT\n"
    "        tidewren --list\n"
    "DEVICE (iPod_Control を含むマウント先) の曲をすべて OUTPUT にコピーし、曲の情報から\n"
    "OUTPUT/Music/<アーティスト>/<アルバム>/<ディスク-トラック 曲名>.<拡張子> と名付けます。\n"
    "曲の種類は中身で見分けます (MP4 のすべての種類、MP3、WAV、AIFF、Audible など)。\n"
    "タグが読めない曲も、読めた情報と既定の名前でコピーします。\n"
    "iPod のデータベース (iPod_Control/iTunes) があれば、タグにない情報をそこから補い、\n"
    "プレイリストを OUTPUT/Playlists/<名前>.m3u8 に、評価と再生回数を\n"
    "OUTPUT/library.csv に書きます。データベースにあってファイルがない曲はエラーです。\n"
    "DEVICE を省くと、最初にマウントされている iPod を使います。\n"
    "  --yes       同名のファイルはすべて上書きします (確認しません)\n"
    "  --no        同名のファイルはすべてスキップします (確認しません)\n"
    "  --m4a-only  Windows 版と同じ動作: ブランドが M4A か M4V の MP4 だけをコピーし、\n"
    "              データベースは読みません\n"
    "  --list      マウントされているボリュームとラベル、iPod かどうか、iPod の\n"
    "              データベースの曲数とプレイリスト数を表示します\n"
    "              (* は DEVICE を省いたときに使われる iPod)\n"
    "  --help      この説明を表示します\n"
    "--yes も --no も指定しないと、最初の同名ファイルで一度だけ端末に確認します。\n"
    "端末がなければ上書きしません。Ctrl-C で中断します (コピー中のファイルは\n"
    "最後までコピーします)。もう一度押すとすぐに終了します。\n"
    "正常終了の行は標準出力に、エラーの行は標準エラー出力に書きます。\n"
    "終了コード: 0 成功、1 失敗したファイルあり、2 引数・入力の誤り、\n"
    "3 ファイル数・サイズの上限、4 空き容量不足、130 中断\n";

parsedCommandLine parseCommandLine(const std::vector<std::string>& args) {
    parsedCommandLine result;
    commandOptions& options = result.options;
    bool yes = false, no = false, m4aOnly = false, list = false, optionsEnded = false;
    std::vector<std::string> positional;
    for (const std::string& arg : args) {
        if (optionsEnded || !isOption(arg)) {
            positional.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--help" || arg == "-h") {
            options.what = commandOptions::action::help;
            return result;
        } else if (arg == "--yes") {
            yes = true;
        } else if (arg == "--no") {
            no = true;
        } else if (arg == "--m4a-only") {
            m4aOnly = true;
        } else if (arg == "--list") {
            list = true;
        } else {
            return failure("不明なオプションです: " + arg);
        }
    }
    if (yes && no) return failure("--yes と --no は同時に指定できません。");
    if (list) {
        if (yes || no || m4aOnly || !positional.empty()) return failure("--list は他の引数と一緒に指定できません。");
        options.what = commandOptions::action::list;
        return result;
    }
    if (positional.empty()) return failure("出力先フォルダが指定されていません。");
    if (positional.size() > 2) return failure("引数が多すぎます。");
    options.answer = yes ? overwriteAnswer::yes : no ? overwriteAnswer::no : overwriteAnswer::ask;
    options.m4aOnly = m4aOnly;
    if (positional.size() == 2) options.device = positional[0];
    options.output = positional.back();
    return result;
}
