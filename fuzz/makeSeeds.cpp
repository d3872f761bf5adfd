// m4a-reader-fuzz-seeds DIR: writes a few byte-built tracks as the fuzzer's starting
// points, one shape each, next to the real fixtures.
#include <cstdio>
#include <string>

#include "boxBuilder.h"

namespace {

using namespace fixture;

bytes track(const bytes& items, const bytes& brand = "M4A ") { return trackFile(items, brand); }

const bytes title = textItem("\xA9nam", "Title");

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: m4a-reader-fuzz-seeds DIR\n", stderr);
        return 2;
    }
    const std::string dir = std::string(argv[1]) + "/";
    const bytes artist = textItem(bytes("\xA9") + "ART", "Artist");
    const bytes freeForm = box("----", box("mean", be32(0) + "com.apple.iTunes") + box("name", be32(0) + "x") +
                                           dataBox(1, "y"));
    writeFile(dir + "seed-every-kind.m4a",
              track(title + artist + pairItem("trkn", 300, 312) + pairItem("disk", 1, 2, false) +
                    flagItem("cpil", 1) + box("tmpo", dataBox(21, be16(120))) + box("tves", dataBox(21, be32(4))) +
                    box("gnre", dataBox(0, be16(18))) + freeForm + box("free", bytes(16, '\0')) +
                    box("covr", dataBox(13, bytes(64, '\xFF')))));
    writeFile(dir + "seed-video.m4a", track(textItem("tvsh", "Show") + box("tvsn", dataBox(21, be32(2))), "M4V "));
    writeFile(dir + "seed-moov-last.m4a",
              ftyp() + box("mdat", bytes(128, '\x55')) +
                  box("moov", box("udta", metaBox(handler() + box("ilst", title + artist)))));
    writeFile(dir + "seed-size-one.m4a",
              ftyp() + be32(1) + bytes(1, '\0') + "skip" + box("free", bytes(240, '\0')) +
                  box("moov", box("udta", metaBox(handler() + box("ilst", title)))));
    writeFile(dir + "seed-empty-list.m4a", track(""));
    // Every box on the path claims more than the file holds; the cover is cut.
    const bytes cut = ftyp() + box("mdat", bytes(64, '\x55')) + be32(4000) + "moov" + be32(3900) + "udta" +
                      be32(3800) + "meta" + be32(0) + handler() + be32(3700) + "ilst" + title +
                      be32(3000) + "covr" + dataBox(13, bytes(64, '\xFF'));
    writeFile(dir + "seed-cut-at-end.m4a", cut);
    writeFile(dir + "seed-bad-utf8.m4a", track(textItem("\xA9nam", "A\xFF\xC3\x28\xED\xA0\x80\xF0\x9F\x8E")));
    return 0;
}
