/*
 * Holds the program's messages in Japanese and English and turns them into finished text. A caller
 * passes textOf an id and a language and gets a reference into one constant table; fill then
 * builds a new string with names and numbers put in at the numbered marks. numberText writes
 * numbers for such marks, and endWarningText uses all three to word the warning that follows a
 * run. The table is shared but does not change once built, so textOf and fill need no lock when
 * the worker thread and the interface thread both use them.
 */
#include "texts/uiTexts.h"

#include "engine/transferResults.h"
#include "platform/text.h"

namespace {

// One message in both languages. The two texts of a row must use the same mark numbers with the
// same meaning, because the caller passes one list of values without regard to the language. The
// marks need not come in numeric order: deviceNotIpod names %2, the folder, before %1, the device,
// and summaryWithDamaged puts %4 second.
struct textRow {
    // The key of the search in textOf. It should occur in one row only: the search stops at the
    // first match, so a second row with the same id would never be shown.
    uiText id;
    // Spaces at the ends belong to the text. The Japanese line labels end with their colon and no
    // space, so whatever a caller appends follows directly, while most of the event texts begin
    // with a space in both languages.
    std::u16string japanese;
    // Chosen for every language value other than japanese. The line labels here end in a space,
    // unlike the Japanese ones, so a caller that adds its own separator would double it in
    // English.
    std::u16string english;
};

// The order of the rows is free, since they are found by id. The strings are built during
// start-up, so a global in another source file must not call textOf from its initialiser: it could
// run before this table exists. The usage and help rows end in a line break, the others do not.
// Options, exit statuses and limits are written out as plain words here, with nothing tying them
// to the code that acts on them; a change to an option both systems share touches the usage and
// help rows of both, in both languages.
const textRow rows[] = {
    {uiText::chooseIpod, u"iPodを選択して下さい。",
     u"Choose an iPod: DEVICE holds no iPod_Control/Music folder."},
    {uiText::driveMissing, u"選択されたドライブが存在しません\n更新ボタンを押してリストを更新して下さい。",
     u"The chosen drive does not exist."},
    {uiText::folderTooLong, u"フォルダパスは130文字までにして下さい。",
     u"The folder path may be at most 130 characters long."},
    {uiText::folderEmpty, u"出力先フォルダが指定されていません。", u"No output folder given."},
    {uiText::folderMissing, u"存在する出力先フォルダを選択して下さい。", u"The output folder must exist."},
    {uiText::folderInsideMusic, u"出力先にiPodの音楽フォルダは指定できません。",
     u"The output folder cannot be inside the iPod's music folder."},
    {uiText::folderOnDevice, u"出力先にiPodのドライブは指定できません。",
     u"The output folder cannot be on the iPod's own drive."},
    {uiText::tooManyFiles, u"処理件数オーバーです。\n処理を中断します。",
     u"Too many files.\nThe transfer stops."},
    {uiText::tooLarge, u"総ファイルサイズオーバーです。\n処理を中断します。",
     u"The files are too large in total.\nThe transfer stops."},
    {uiText::diskFull,
     u"Wrenfoldためのディスク容量が不足しています。\n処理を中断します。\n\n"
     u"総ファイルサイズ：%1バイト\n空きディスク容量：%2バイト",
     u"Not enough free disk space for the copies.\nThe transfer stops.\n\n"
     u"Total size of the files: %1 bytes\nFree disk space: %2 bytes"},
    {uiText::usagePosix,
     u"使い方: %1 [--yes | --no] [--m4a-only] [--dry-run] [--lang ja|en] [DEVICE] OUTPUT\n"
     u"        %1 --list | --version | --help\n"
     u"詳しくは %1 --help\n",
     u"Usage: %1 [--yes | --no] [--m4a-only] [--dry-run] [--lang ja|en] [DEVICE] OUTPUT\n"
     u"       %1 --list | --version | --help\n"
     u"More: %1 --help\n"},
    {uiText::usageWindows,
     u"使い方: %1 [--yes | --no] [--m4a-only] [--dry-run] [--lang ja|en] [--utf8] [DEVICE] OUTPUT\n"
     u"        %1 --list | --version | --help\n"
     u"詳しくは %1 --help\n",
     u"Usage: %1 [--yes | --no] [--m4a-only] [--dry-run] [--lang ja|en] [--utf8] [DEVICE] OUTPUT\n"
     u"       %1 --list | --version | --help\n"
     u"More: %1 --help\n"},
    {uiText::helpPosix,
     u"使い方: %1 [--yes | --no] [--m4a-only] [--dry-run] [--lang ja|en] [DEVICE] OUTPUT\n"
     u"        %1 --list | --version | --help\n"
     u"DEVICE (iPod_Control を含むマウント先) の曲をすべて OUTPUT にコピーし、曲の情報から\n"
     u"OUTPUT/Music/<アーティスト>/<アルバム>/<ディスク-トラック 曲名>.<拡張子> と名付けます。\n"
     u"曲の種類は中身で見分けます (MP4 のすべての種類、MP3、WAV、AIFF、Audible など)。\n"
     u"タグが読めない曲も、読めた情報と既定の名前でコピーします。\n"
     u"iPod のデータベース (iPod_Control/iTunes) があれば、タグにない情報をそこから補い、\n"
     u"プレイリストを OUTPUT/Playlists/<名前>.m3u8 に、評価・再生回数・日時を\n"
     u"OUTPUT/library.csv と、ほかのプレーヤーが読み込める OUTPUT/iTunes Library.xml に\n"
     u"書きます。データベースにあってファイルがない曲はエラーです。\n"
     u"読めない部分のある曲も読めるところまでコピーし (残りは 0 で埋めます)、\n"
     u"実行の最後と次の実行で読み直します。大きさと日時が同じコピーがすでに\n"
     u"あれば、確認せずにそのままにします。\n"
     u"DEVICE を省くと、最初にマウントされている iPod を使います。\n"
     u"  --yes       同名のファイルはすべて上書きします (確認しません)\n"
     u"  --no        同名のファイルはすべてスキップします (確認しません)\n"
     u"  --m4a-only  Windows 版と同じ動作: ブランドが M4A か M4V の MP4 だけをコピーし、\n"
     u"              データベースは読みません\n"
     u"  --dry-run   何も書かずに、各ファイルのコピー先と、確認や失敗になるものを\n"
     u"              表示します (フォルダも表も作りません)\n"
     u"  --lang      ja: 日本語、en: 英語で表示します (既定はロケールの言語)\n"
     u"  --list      マウントされているボリュームとラベル、iPod かどうか、iPod の\n"
     u"              データベースの曲数とプレイリスト数を表示します\n"
     u"              (* は DEVICE を省いたときに使われる iPod)\n"
     u"  --version   バージョンを表示します\n"
     u"  --help      この説明を表示します\n"
     u"--yes も --no も指定しないと、大きさか日時の違う最初の同名ファイルで一度だけ\n"
     u"端末に確認します。端末がなければ上書きしません。Ctrl-C で中断します (コピー中の\n"
     u"ファイルは最後までコピーします)。もう一度押すとすぐに終了します。\n"
     u"正常終了の行は標準出力に、エラーの行と集計は標準エラー出力に書きます。各行は\n"
     u"結果とファイル名の後に、タブで区切って iPod 上のパス、コピー先のパス、理由を\n"
     u"続けます (--m4a-only では Tidewren.exe と同じ行です)。\n"
     u"出力先フォルダがなくても、その親フォルダがあれば作ります。\n"
     u"終了コード: 0 成功、1 失敗したファイルや一部読めなかったファイルあり、\n"
     u"2 引数・入力の誤り、3 ファイル数・サイズの上限、4 空き容量不足、\n"
     u"5 iPod との接続が切れた、130 中断\n",
     u"Usage: %1 [--yes | --no] [--m4a-only] [--dry-run] [--lang ja|en] [DEVICE] OUTPUT\n"
     u"       %1 --list | --version | --help\n"
     u"Copies every track of DEVICE (a mount point holding iPod_Control) to OUTPUT and\n"
     u"names each from its tags: OUTPUT/Music/<artist>/<album>/<disc-track title>.<ext>\n"
     u"Tracks are told apart by their content (MP4 of every kind, MP3, WAV, AIFF,\n"
     u"Audible ...); a track whose tags cannot be read is copied under the names read\n"
     u"and the default names. With the iPod's database (iPod_Control/iTunes) the names\n"
     u"the tags lack come from it, the playlists go to OUTPUT/Playlists/<name>.m3u8,\n"
     u"ratings, play counts and dates to OUTPUT/library.csv and to\n"
     u"OUTPUT/iTunes Library.xml, which other players import; a track of the database\n"
     u"whose file is missing is an error.\n"
     u"A track the iPod cannot read in full is copied as far as it reads (the rest as\n"
     u"zeros) and read again at the end and by the next run; a copy already there with\n"
     u"its track's size and time is kept without asking.\n"
     u"Without DEVICE the first mounted iPod is used.\n"
     u"  --yes       replace every copy of the same name (without asking)\n"
     u"  --no        skip every copy of the same name (without asking)\n"
     u"  --m4a-only  as the Windows program: only MP4 files of brand M4A or M4V,\n"
     u"              and no database\n"
     u"  --dry-run   write nothing: list each file, its copy's path and what would\n"
     u"              be asked or refused (no folder, no playlist, no library.csv)\n"
     u"  --lang      ja: Japanese, en: English (by default the locale's language)\n"
     u"  --list      the mounted volumes, their labels, whether each is an iPod and\n"
     u"              the tracks and playlists of an iPod's database\n"
     u"              (* marks the iPod used without DEVICE)\n"
     u"  --version   show the version\n"
     u"  --help      show this text\n"
     u"Without --yes or --no the terminal is asked once, at the first copy of the same\n"
     u"name that differs in size or time; without a terminal nothing is replaced.\n"
     u"Ctrl-C stops after the file in hand; a second Ctrl-C ends at once.\n"
     u"Copied lines go to standard output; error lines and the summary to standard error.\n"
     u"After its outcome and name each line gives, after tabs, the path on the iPod,\n"
     u"the copy's path and the reason (with --m4a-only the lines of Tidewren.exe).\n"
     u"A missing OUTPUT is made when its parent folder exists.\n"
     u"Exit status: 0 success, 1 some files failed or could be read only in part,\n"
     u"2 usage or input error, 3 too many files or bytes, 4 not enough free space,\n"
     u"5 the iPod was disconnected, 130 cancelled\n"},
    {uiText::helpWindows,
     u"使い方: %1 [--yes | --no] [--m4a-only] [--dry-run] [--lang ja|en] [--utf8] [DEVICE] OUTPUT\n"
     u"        %1 --list | --version | --help\n"
     u"DEVICE (E: のようなドライブ、または iPod_Control を含むフォルダ) の曲をすべて\n"
     u"OUTPUT にコピーし、曲の情報から\n"
     u"OUTPUT\\Music\\<アーティスト>\\<アルバム>\\<ディスク-トラック 曲名>.<拡張子> と名付けます。\n"
     u"曲の種類は中身で見分けます (MP4 のすべての種類、MP3、WAV、AIFF、Audible など)。\n"
     u"タグが読めない曲も、読めた情報と既定の名前でコピーします。\n"
     u"iPod のデータベース (iPod_Control\\iTunes) があれば、タグにない情報をそこから補い、\n"
     u"プレイリストを OUTPUT\\Playlists\\<名前>.m3u8 に、評価・再生回数・日時を\n"
     u"OUTPUT\\library.csv と、ほかのプレーヤーが読み込める OUTPUT\\iTunes Library.xml に\n"
     u"書きます。データベースにあってファイルがない曲はエラーです。\n"
     u"読めない部分のある曲も読めるところまでコピーし (残りは 0 で埋めます)、\n"
     u"実行の最後と次の実行で読み直します。大きさと日時が同じコピーがすでに\n"
     u"あれば、確認せずにそのままにします。\n"
     u"DEVICE を省くと、最初の iPod のドライブを使います。\n"
     u"  --yes       同名のファイルはすべて上書きします (確認しません)\n"
     u"  --no        同名のファイルはすべてスキップします (確認しません)\n"
     u"  --m4a-only  Tidewren.exe と同じ動作: ブランドが M4A か M4V の MP4 だけをコピーし、\n"
     u"              データベースは読みません\n"
     u"  --dry-run   何も書かずに、各ファイルのコピー先と、確認や失敗になるものを\n"
     u"              表示します (フォルダも表も作りません)\n"
     u"  --lang      ja: 日本語、en: 英語で表示します (既定は表示言語の設定)\n"
     u"  --utf8      ファイルやパイプには UTF-8 で書きます\n"
     u"              (既定はコンソールのコード ページ)\n"
     u"  --list      ドライブとラベル、iPod かどうか、iPod のデータベースの曲数と\n"
     u"              プレイリスト数を表示します\n"
     u"              (* は DEVICE を省いたときに使われる iPod)\n"
     u"  --version   バージョンを表示します\n"
     u"  --help      この説明を表示します\n"
     u"--yes も --no も指定しないと、大きさか日時の違う最初の同名ファイルで一度だけ\n"
     u"コンソールに確認します。コンソールがなければ上書きしません。Ctrl-C または\n"
     u"Ctrl-Break で中断します (コピー中のファイルは最後までコピーします)。\n"
     u"もう一度押すとすぐに終了します。\n"
     u"正常終了の行は標準出力に、エラーの行と集計は標準エラー出力に書きます。各行は\n"
     u"結果とファイル名の後に、タブで区切って iPod 上のパス、コピー先のパス、理由を\n"
     u"続けます (--m4a-only では Tidewren.exe と同じ行です)。\n"
     u"出力先フォルダがなくても、その親フォルダがあれば作ります。\n"
     u"終了コード: 0 成功、1 失敗したファイルや一部読めなかったファイルあり、\n"
     u"2 引数・入力の誤り、3 ファイル数・サイズの上限、4 空き容量不足、\n"
     u"5 iPod との接続が切れた、130 中断\n",
     u"Usage: %1 [--yes | --no] [--m4a-only] [--dry-run] [--lang ja|en] [--utf8] [DEVICE] OUTPUT\n"
     u"       %1 --list | --version | --help\n"
     u"Copies every track of DEVICE (a drive such as E:, or a folder holding\n"
     u"iPod_Control) to OUTPUT and names each from its tags:\n"
     u"OUTPUT\\Music\\<artist>\\<album>\\<disc-track title>.<ext>\n"
     u"Tracks are told apart by their content (MP4 of every kind, MP3, WAV, AIFF,\n"
     u"Audible ...); a track whose tags cannot be read is copied under the names read\n"
     u"and the default names. With the iPod's database (iPod_Control\\iTunes) the names\n"
     u"the tags lack come from it, the playlists go to OUTPUT\\Playlists\\<name>.m3u8,\n"
     u"ratings, play counts and dates to OUTPUT\\library.csv and to\n"
     u"OUTPUT\\iTunes Library.xml, which other players import; a track of the database\n"
     u"whose file is missing is an error.\n"
     u"A track the iPod cannot read in full is copied as far as it reads (the rest as\n"
     u"zeros) and read again at the end and by the next run; a copy already there with\n"
     u"its track's size and time is kept without asking.\n"
     u"Without DEVICE the first iPod among the drives is used.\n"
     u"  --yes       replace every copy of the same name (without asking)\n"
     u"  --no        skip every copy of the same name (without asking)\n"
     u"  --m4a-only  as Tidewren.exe: only MP4 files of brand M4A or M4V,\n"
     u"              and no database\n"
     u"  --dry-run   write nothing: list each file, its copy's path and what would\n"
     u"              be asked or refused (no folder, no playlist, no library.csv)\n"
     u"  --lang      ja: Japanese, en: English (by default the display language)\n"
     u"  --utf8      write UTF-8 to a file or a pipe (by default the console's\n"
     u"              code page)\n"
     u"  --list      the drives, their labels, whether each is an iPod and the tracks\n"
     u"              and playlists of an iPod's database\n"
     u"              (* marks the iPod used without DEVICE)\n"
     u"  --version   show the version\n"
     u"  --help      show this text\n"
     u"Without --yes or --no the console is asked once, at the first copy of the same\n"
     u"name that differs in size or time; without a console nothing is replaced.\n"
     u"Ctrl-C or Ctrl-Break stops after the file in hand; a second press ends at once.\n"
     u"Copied lines go to standard output; error lines and the summary to standard error.\n"
     u"After its outcome and name each line gives, after tabs, the path on the iPod,\n"
     u"the copy's path and the reason (with --m4a-only the lines of Tidewren.exe).\n"
     u"A missing OUTPUT is made when its parent folder exists.\n"
     u"Exit status: 0 success, 1 some files failed or could be read only in part,\n"
     u"2 usage or input error, 3 too many files or bytes, 4 not enough free space,\n"
     u"5 the iPod was disconnected, 130 cancelled\n"},
    {uiText::unknownOption, u"不明なオプションです: %1", u"Unknown option: %1"},
    {uiText::yesAndNo, u"--yes と --no は同時に指定できません。", u"--yes and --no cannot be given together."},
    {uiText::aloneOnly, u"%1 は他の引数と一緒に指定できません。", u"%1 cannot be given with other arguments."},
    {uiText::tooManyArguments, u"引数が多すぎます。", u"Too many arguments."},
    {uiText::unknownLanguage, u"--lang には ja か en を指定して下さい。", u"--lang takes ja or en."},
    {uiText::notStarted, u"処理を開始できませんでした。", u"The transfer could not be started."},
    {uiText::question, u"同名のファイルが存在します。\n%1\n以降同名のファイルを上書きしますか？",
     u"A file of that name exists:\n%1\nReplace every file of the same name from now on?"},
    {uiText::questionPrompt, u" [y/N] ", u" [y/N] "},
    {uiText::summary, u"コピー %1 件、スキップ %2 件、失敗 %3 件", u"%1 copied, %2 skipped, %3 failed"},
    {uiText::charactersLost, u"コード ページ %1 にない文字は ? にしました。--utf8 なら UTF-8 で書きます。",
     u"Code page %1 lacks some characters, written as ?; --utf8 writes UTF-8."},
    {uiText::noIpodFound, u"iPod が見つかりません。iPod をつなぐか、DEVICE を指定して下さい。",
     u"No iPod found: connect one, or give DEVICE."},
    {uiText::deviceMissing, u"DEVICE がありません: %1", u"DEVICE does not exist: %1"},
    {uiText::deviceNotIpod, u"DEVICE に %2 フォルダがありません: %1", u"DEVICE holds no %2 folder: %1"},
    {uiText::outputMissing, u"出力先フォルダもその親フォルダもありません: %1",
     u"Neither the output folder nor its parent exists: %1"},
    {uiText::outputIsAFile, u"出力先はフォルダではなくファイルです: %1", u"The output is a file, not a folder: %1"},
    {uiText::outputNotMade, u"出力先フォルダを作れません: %1（%2）", u"The output folder cannot be made: %1: %2"},
    {uiText::outputNotWritable, u"出力先フォルダに書き込めません: %1（%2）",
     u"The output folder cannot be written to: %1: %2"},
    {uiText::outputWouldBeMade, u"出力先フォルダを作ります: %1", u"Would make the output folder: %1"},
    {uiText::lineCopied, u"正常終了:", u"Copied: "},
    {uiText::lineSkipped, u"スキップ:", u"Skipped: "},
    {uiText::lineDamaged, u"一部読めずにコピーしました。:", u"Damaged copy: "},
    {uiText::lineTagsUnreadable, u"処理が失敗しました。:", u"Failed: "},
    {uiText::lineUnsupported, u"対応していないファイル種別です。:", u"Not a track: "},
    {uiText::lineCopyFailed, u"ファイルのコピーに失敗しました。:", u"Copy failed: "},
    {uiText::lineFolderUnreadable, u"フォルダを読み込めませんでした。:", u"Folder not read: "},
    {uiText::lineMissingTrack, u"ファイルが見つかりません。:", u"File not found: "},
    {uiText::lineTableUnwritten, u"ファイルを書き込めませんでした。:", u"Not written: "},
    {uiText::lineWouldCopy, u"コピーします:", u"Would copy: "},
    {uiText::lineWouldReplace, u"上書きします:", u"Would replace: "},
    {uiText::lineWouldAsk, u"上書きを確認します:", u"Would ask: "},
    {uiText::lineWouldSkip, u"スキップします:", u"Would skip: "},
    {uiText::eventStarted, u" 処理を開始しました。", u" Transfer started."},
    {uiText::eventEnded, u" 処理を終了しました。", u" Transfer ended."},
    {uiText::eventCancelled, u" 処理を中断しました。", u" Transfer cancelled."},
    {uiText::eventTooManyFiles, u" 処理可能なファイル数を超えています。", u" More files than can be handled."},
    {uiText::eventTooLarge, u" 総ファイルサイズが処理可能なファイルサイズを超えています。",
     u" The files are larger in total than can be handled."},
    {uiText::eventDiskFull, u"ディスク容量が足りません。", u"Not enough disk space."},
    {uiText::deviceLost, u"iPod との接続が切れました。まだコピーしていないファイル: %1 件",
     u"The iPod was disconnected. Files not yet copied: %1"},
    {uiText::detailAlreadyCopied, u"コピー済み（大きさと日時が同じ）", u"already copied (same size and time)"},
    {uiText::detailUnreadableBytes, u"読めなかった %1 バイトは 0 で埋めました",
     u"%1 bytes could not be read and are zeros in the copy"},
    {uiText::causeNotMedia, u"中身が曲ではありません", u"its content is no track"},
    {uiText::causeSpecialFile, u"通常のファイルではありません", u"not a regular file"},
    {uiText::causeLink, u"シンボリックリンクです（たどりません）", u"a symbolic link (never followed)"},
    {uiText::causeTagsUnreadable, u"MP4 の構造が壊れています", u"its MP4 structure is broken"},
    {uiText::causeOpenFailed, u"開けませんでした", u"could not be opened"},
    {uiText::causeReadFailed, u"iPod から読めませんでした", u"could not be read from the iPod"},
    {uiText::causeWriteFailed, u"コピーを書き込めませんでした", u"the copy could not be written"},
    {uiText::causeWithSystemMessage, u"%1（%2）", u"%1: %2"},
    {uiText::databaseTooLarge,
     u"iPod のデータベースが大きすぎるため読みませんでした。名前はタグだけから付け、プレイリストと library.csv、iTunes Library.xml は書きません。",
     u"The iPod's database is too large to be real and was passed over: names come from the tags alone, and no "
     u"playlists, library.csv or iTunes Library.xml are written."},
    {uiText::databaseUnreadable,
     u"iPod のデータベースを読めませんでした。名前はタグだけから付け、プレイリストと library.csv、iTunes Library.xml は書きません。",
     u"The iPod's database could not be read: names come from the tags alone, and no playlists, library.csv "
     u"or iTunes Library.xml are written."},
    {uiText::tablesCut,
     u"書き出す量が上限を超えるため、次の表はそこまでで打ち切りました（データベースが壊れているか細工されています）: %1",
     u"These tables were cut where they reached the output bound (a damaged or crafted database): %1"},
    {uiText::cancelledRun, u"中断しました。まだ処理していないファイル: %1 件", u"Cancelled. Files not yet handled: %1."},
    {uiText::cancelledTables, u"この回のプレイリストと library.csv、iTunes Library.xml は書いていません。",
     u"This run's playlists, library.csv and iTunes Library.xml were not written."},
    {uiText::cancelledTablesEarlierKept,
     u"この回のプレイリストと library.csv、iTunes Library.xml は書いていません（前回のものはそのままです）。",
     u"This run's playlists, library.csv and iTunes Library.xml were not written (those of an earlier run are kept)."},
    {uiText::summaryWithDamaged, u"コピー %1 件、一部読めず %4 件、スキップ %2 件、失敗 %3 件",
     u"%1 copied, %4 damaged, %2 skipped, %3 failed"},
    {uiText::dryRunSummary, u"試行: コピー %1 件、確認 %2 件、スキップ %3 件、失敗 %4 件。何も書いていません。",
     u"Dry run: %1 to copy, %2 to ask about, %3 to skip, %4 failed. Nothing was written."},
    {uiText::timeLeft, u"残り %1", u"%1 left"},
    {uiText::listMountPoint, u"マウント先", u"MOUNT POINT"},
    {uiText::listDrive, u"ドライブ", u"DRIVE"},
    {uiText::listLabel, u"ラベル", u"LABEL"},
    {uiText::listKind, u"種類", u"KIND"},
    {uiText::listTracks, u"曲", u"TRACKS"},
    {uiText::listPlaylists, u"プレイリスト", u"PLAYLISTS"},
    {uiText::kindIpod, u"iPod", u"iPod"},
    {uiText::kindIpodFolder, u"iPod フォルダ", u"iPod folder"},
};

}  // namespace

// Finds the row by a linear search, which is enough for a table this short. The result is a
// reference to a string that lives until the program ends, so callers may keep it without a copy.
// Its marks are still in place: a text with %1 in it has to go through fill before it is shown.
const std::u16string& textOf(uiText id, uiLanguage language) {
    // Static because the function returns a reference: an ordinary local would be gone by the time
    // the caller read it. It is constructed once, at the first call, and stays empty.
    static const std::u16string missing;
    for (const textRow& row : rows) {
        if (row.id == id) return language == uiLanguage::japanese ? row.japanese : row.english;
    }
    // Reached when no row carries the id. The caller gets an empty text rather than an error, so a
    // forgotten row shows up as a blank message; add the row together with the new id.
    return missing;
}

// Replaces %1 to %9 by the first to ninth value in a single pass from left to right. For example
// "%1 copied, %2 skipped, %3 failed" with the values 12, 0 and 1 gives "12 copied, 0 skipped, 1
// failed". A mark may occur several times, as %1 does in the usage texts, and a value without a
// mark is dropped silently. The table's text is left untouched, and the result holds copies, so
// the values need to last only for the call.
std::u16string fill(const std::u16string& text, std::initializer_list<std::u16string> values) {
    std::u16string out;
    // The loop goes by UTF-16 units, not characters. That does no harm to characters made of two
    // units: neither half can equal a percent sign or a digit, so both are copied in turn.
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A percent sign at the very end has no unit after it. The zero stands in for one, fails
        // the digit test below and lets the sign be copied as it is, without a read past the text.
        const char16_t next = i + 1 < text.size() ? text[i + 1] : u'\0';
        // Maps the digit to a position from zero: '1' gives 0 and '9' gives 8. For a unit below
        // '1' the difference is negative and the cast makes it a huge number, which is harmless
        // because the index is used only after the tests in the next line have passed.
        const std::size_t index = static_cast<std::size_t>(next - u'1');
        // Only one digit counts, so "%12" is the first value followed by a 2, and a tenth value
        // could not be reached. A mark whose value was not passed stays visible: "%3" with two
        // values gives index 2, which is not below 2. There is no escape for a percent sign: in
        // "%%1" the first is copied and the rest is still replaced.
        if (text[i] == u'%' && next >= u'1' && next <= u'9' && index < values.size()) {
            // The value goes straight to the output and is never scanned itself. A file called
            // "%1.m4a" in the overwrite question therefore appears under its own name; replacing
            // the marks one after another over the whole text would lose that.
            out += values.begin()[index];
            // Steps over the digit of the mark; the loop's own increment then passes to what
            // follows it. Without this the digit would be printed after the value.
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Gives the digits alone for the plain style and groups them in threes with commas for any other,
// whatever the language of the text around them. So 1234567 becomes "1,234,567", while 999 stays
// as it is.
std::u16string numberText(std::uint64_t value, numberStyle style) {
    // The value is unsigned, so there is no minus sign among the digits; the grouping below counts
    // every character of this string as a digit.
    const std::u16string digits = platform::decimal(value);
    if (style == numberStyle::plain) return digits;
    std::u16string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // digits.size() - i is the number of digits still to be written, and a comma belongs where
        // that is a multiple of three. With the seven digits of 1234567 this holds at i = 1 (six
        // left) and i = 4 (three left). The test i > 0 keeps a number such as 123, with three left
        // at the start, from becoming ",123".
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += u',';
        grouped += digits[i];
    }
    return grouped;
}

// Words the warning for the way a run ended; an empty result means there is nothing to warn about,
// so callers should test for that before showing it. The parameter runResult hides the enumeration
// of the same name, which is why the cast has to write ::runResult. The total size, the free space
// and the number style matter only when the disk was too small.
std::u16string endWarningText(int runResult, std::uint64_t totalSize,
                              const std::function<std::uint64_t()>& freeSpace, uiLanguage language,
                              numberStyle style) {
    // Every result named, so that a new one cannot go unhandled; an end
    // code that is none (a thread that never ran) needs no warning either.
    switch (static_cast<::runResult>(runResult)) {
    case RUN_ENDED: return {};
    case RUN_TOO_MANY_FILES: return textOf(uiText::tooManyFiles, language);
    case RUN_TOO_LARGE: return textOf(uiText::tooLarge, language);
    case RUN_DISK_FULL:
        // The values stand in the order of the marks: %1 is the total size, %2 the free space.
        // With 1500000 and 20000 in a grouped style the text reads 1,500,000 and 20,000 bytes.
        // freeSpace is called in this case alone, so no other result costs a look at the disk;
        // here it must hold a function, because calling an empty std::function throws. The figure
        // is the one it returns now, as the text is made.
        return fill(textOf(uiText::diskFull, language), {numberText(totalSize, style), numberText(freeSpace(), style)});
    }
    // Stands after the switch instead of in a default branch, because a default would silence the
    // compiler's warning about a result that has no case.
    return {};
}
