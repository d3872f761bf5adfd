// The walk from the top of the file down to the items of ilst, and the
// item walk itself, on byte-built files with one odd box each.
#include <gtest/gtest.h>

#include "namedCase.h"
#include "boxBuilder.h"
#include "trackJson.h"
#include "trackLayout.h"

namespace {

using fixture::operator<<;

using fixture::be32;
using fixture::box;
using fixture::boxWithSize;
using fixture::bytes;

const bytes titleType = "\xA9nam";
const bytes artistType = bytes("\xA9") + "ART";

// Every level of the path to the items, with a way to put a box there.
enum class level { top, moov, udta, meta, items };

const char* levelName(level where) {
    switch (where) {
    case level::top: return "top";
    case level::moov: return "moov";
    case level::udta: return "udta";
    case level::meta: return "meta";
    case level::items: return "items";
    }
    return "";
}

std::ostream& operator<<(std::ostream& out, level where) { return out << levelName(where); }

bytes trackWith(level where, const bytes& extra) {
    fixture::trackLayout layout;
    switch (where) {
    case level::top: layout.top = extra; break;
    case level::moov: layout.moov = extra; break;
    case level::udta: layout.udta = extra; break;
    case level::meta: layout.meta = extra; break;
    case level::items: layout.items = extra; break;
    }
    return layout.build();
}

struct oddBoxCase {
    const char* name;
    bytes box;
    int result;
};

// Each odd box is tried at every level.
class oddBoxTest : public testing::TestWithParam<std::tuple<level, oddBoxCase>> {};

TEST_P(oddBoxTest, resultAtEveryLevel) {
    const auto& [where, odd] = GetParam();
    fixture::readTrack track(trackWith(where, odd.box));
    EXPECT_EQ(track.result, odd.result);
    if (odd.result == readerBase::readOk) {
        EXPECT_EQ(track.reader->getTitle(), u"Title");
    }
}

INSTANTIATE_TEST_SUITE_P(
    metadata_levels, oddBoxTest,
    testing::Combine(
        testing::Values(level::top, level::moov, level::udta, level::meta, level::items),
        testing::Values(
            // Taken as one byte long: the walk goes on one byte further.
            oddBoxCase{"sizeOne", fixture::oneByteBox(), readerBase::readOk},
            oddBoxCase{"sizeZero", boxWithSize(0, "zero", bytes(32, '\0')), readerBase::readFailed},
            oddBoxCase{"size2GiB", boxWithSize(0x80000000u, "huge", bytes(32, '\0')), readerBase::readFailed},
            oddBoxCase{"sizeMax", boxWithSize(0xFFFFFFFFu, "huge", bytes(32, '\0')), readerBase::readFailed},
            // Size 4 points at its own type field, which reads as a box of 8.
            oddBoxCase{"sizeIntoItself", boxWithSize(4, be32(8)) + "free", readerBase::readOk},
            oddBoxCase{"freeBox", box("free", bytes(20, '\x7F')), readerBase::readOk})),
    [](const testing::TestParamInfo<std::tuple<level, oddBoxCase>>& info) {
        return std::string(levelName(std::get<0>(info.param))) + "_" + std::get<1>(info.param).name;
    });

struct shapeCase {
    const char* name;
    bytes file;
    int result;
};

class shapeTest : public testing::TestWithParam<shapeCase> {};

TEST_P(shapeTest, walkResult) {
    fixture::readTrack track(GetParam().file);
    EXPECT_EQ(track.result, GetParam().result);
}

bytes moovOf(const bytes& udtaContent) {
    return box("moov", box("mvhd", bytes(100, '\0')) + box("udta", udtaContent));
}

bytes listOf(const bytes& items) { return fixture::metaBox(fixture::handler() + box("ilst", items)); }

const bytes titleItem = fixture::textItem(titleType, "Title");

INSTANTIATE_TEST_SUITE_P(
    metadata_shapes, shapeTest,
    testing::Values(
        shapeCase{"moovAfterMdat", fixture::ftyp() + box("mdat", bytes(5000, '\x55')) + moovOf(listOf(titleItem)),
                  readerBase::readOk},
        shapeCase{"sizeZeroMdatBeforeMoov",
                  fixture::ftyp() + boxWithSize(0, "mdat", bytes(64, '\x55')) + moovOf(listOf(titleItem)),
                  readerBase::readFailed},
        shapeCase{"mdatLargerThanFile",
                  fixture::ftyp() + boxWithSize(100000, "mdat", bytes(64, '\x55')) + moovOf(listOf(titleItem)),
                  readerBase::readFailed},
        shapeCase{"noMoov", fixture::ftyp() + box("mdat", bytes(64, '\x55')), readerBase::readFailed},
        shapeCase{"moovWithoutUdta",
                  fixture::ftyp() + box("moov", box("mvhd", bytes(100, '\0'))) + box("mdat", bytes(64, '\x55')),
                  readerBase::readFailed},
        shapeCase{"udtaWithoutMeta", fixture::ftyp() + moovOf(box("free", bytes(8, '\0'))), readerBase::readFailed},
        shapeCase{"metaWithoutIlst", fixture::ftyp() + moovOf(fixture::metaBox(fixture::handler())),
                  readerBase::readFailed},
        // A type holding a zero byte matches no type.
        shapeCase{"typeWithZeroByte",
                  fixture::ftyp() + box(bytes("moo\0", 4), box("udta", listOf(titleItem))),
                  readerBase::readFailed},
        // moov's own size is not what bounds the search inside it.
        shapeCase{"moovLargerThanFile",
                  fixture::ftyp() + boxWithSize(0x7FFFFFF0, "moov", box("udta", listOf(titleItem))),
                  readerBase::readOk},
        // The file ends where ilst says more items follow.
        shapeCase{"ilstLargerThanFile",
                  fixture::ftyp() + moovOf(fixture::metaBox(fixture::handler() +
                                                            boxWithSize(0x10000, "ilst", titleItem))),
                  readerBase::readFailed},
        shapeCase{"ilstLastInFile", fixture::ftyp() + box("mdat", bytes(64, '\x55')) + moovOf(listOf(titleItem)),
                  readerBase::readOk},
        // A data box that runs past its item, and an item that runs past
        // its list, although the file holds the bytes they claim: each is
        // a broken structure, so that a file of many such items cannot
        // make the reader go over the rest of the file once per item.
        shapeCase{"dataPastItsItem",
                  fixture::ftyp() + moovOf(listOf(box(titleType, be32(16 + 5 + 40) + "data" + be32(1) + be32(0) +
                                                                     "Title") +
                                                  fixture::textItem(artistType, "Artist Name Of Some Length"))),
                  readerBase::readFailed},
        shapeCase{"itemPastItsList",
                  fixture::ftyp() + moovOf(fixture::metaBox(
                                        fixture::handler() +
                                        box("ilst", be32(static_cast<std::uint32_t>(titleItem.size() + 40)) +
                                                        titleItem.substr(4)) +
                                        box("free", bytes(64, '\0')))),
                  readerBase::readFailed},
        shapeCase{"truncatedInsideItem",
                  (fixture::ftyp() + moovOf(listOf(titleItem + fixture::textItem(artistType, "Artist"))))
                      .substr(0, 250),
                  readerBase::readFailed}),
    fixture::caseName());

// A walk of tiny steps through a whole file still ends, in one pass: a
// megabyte of boxes of size 4, each pointing at the next, and no moov.
TEST(metadata_boxWalk, megabyteOfTinyBoxesEnds) {
    bytes tiny;
    for (int i = 0; i < (1 << 18); ++i) tiny += be32(4);
    fixture::readTrack track(fixture::ftyp() + tiny);
    EXPECT_EQ(track.result, readerBase::readFailed);
}

TEST(metadata_boxWalk, searchGoesOnPastTheParentBox) {
    // udta holds no meta, but a meta box follows it inside moov.
    const bytes moov = box("moov", box("udta", box("free", bytes(4, '\0'))) + listOf(titleItem));
    fixture::readTrack track(fixture::ftyp() + moov);
    ASSERT_EQ(track.result, readerBase::readOk);
    EXPECT_EQ(track.reader->getTitle(), u"Title");
}

TEST(metadata_boxWalk, emptyListLeavesEveryFieldInitial) {
    fixture::readTrack track(fixture::ftyp() + moovOf(listOf("")) + box("mdat", bytes(64, '\x55')));
    ASSERT_EQ(track.result, readerBase::readOk);
    // As if there were no file at all: only the extension, from the path.
    m4aReader missing(u"missing/ABCD.m4a");
    ASSERT_EQ(missing.read(), readerBase::readFailed);
    EXPECT_EQ(trackJson(u"", 0, *track.reader), trackJson(u"", 0, missing));
}

TEST(metadata_boxWalk, walkEndsAtTheListsEnd) {
    // A title item right after ilst, inside meta: it is no item of the list.
    const bytes meta = fixture::metaBox(fixture::handler() + box("ilst", fixture::textItem(artistType, "Artist")) +
                                        titleItem);
    fixture::readTrack track(fixture::ftyp() + moovOf(meta));
    ASSERT_EQ(track.result, readerBase::readOk);
    EXPECT_EQ(track.reader->getArtist(), u"Artist");
    EXPECT_EQ(track.reader->getTitle(), u"");
}

struct passedOverCase {
    const char* name;
    bytes item;
};

class passedOverTest : public testing::TestWithParam<passedOverCase> {};

// The item is not decoded, its size still counts, and the next one is read.
TEST_P(passedOverTest, itemsAfterItAreRead) {
    fixture::readTrack track(fixture::ftyp() +
                             moovOf(listOf(titleItem + GetParam().item + fixture::textItem(artistType, "Artist"))));
    ASSERT_EQ(track.result, readerBase::readOk);
    EXPECT_EQ(track.reader->getTitle(), u"Title");
    EXPECT_EQ(track.reader->getArtist(), u"Artist");
}

const bytes freeForm = box("----", box("mean", be32(0) + "com.apple.iTunes") + box("name", be32(0) + "iTunNORM") +
                                       fixture::dataBox(1, " 00000180"));

INSTANTIATE_TEST_SUITE_P(
    metadata_items, passedOverTest,
    testing::Values(
        passedOverCase{"freeForm", freeForm},
        // Not even looked into: a first child of size 0 would fail a decoded item.
        passedOverCase{"freeFormWithBrokenChild", box("----", boxWithSize(0, "mean", bytes(12, '\0')))},
        passedOverCase{"free", box("free", boxWithSize(0, "data", bytes(12, '\0')))},
        passedOverCase{"coverArt", box("covr", fixture::dataBox(13, bytes(2000, '\xFF')))},
        passedOverCase{"unknownItem", box("zzzz", fixture::dataBox(1, "Not a title"))},
        passedOverCase{"knownItemMeanFirst", box(titleType, box("mean", be32(0) + "com.apple.iTunes") +
                                                                fixture::dataBox(1, "Wrong title"))},
        // An item with no child: its first child is taken from the next item.
        passedOverCase{"noChild", box("\xA9" "alb", "")},
        passedOverCase{"oneByteItems", fixture::oneByteBox()}),
    fixture::caseName());

TEST(metadata_boxWalk, lastItemWithoutChildFailsAtEndOfFile) {
    fixture::readTrack track(fixture::ftyp() + moovOf(listOf(titleItem + box("\xA9" "alb", ""))));
    EXPECT_EQ(track.result, readerBase::readFailed);
}

// The file ends right after the size field of the last item's child: the
// child's type cannot be read, so the item is not decoded, and the walk
// goes on from the item's start, where its own size lies.
TEST(metadata_boxWalk, itemWithUnreadableChildTypeIsPassedOver) {
    const bytes artistItem = fixture::textItem(artistType, "Artist");
    const bytes whole = fixture::ftyp() + moovOf(listOf(titleItem + artistItem));
    fixture::readTrack track(whole.substr(0, whole.size() - (artistItem.size() - 12)));
    ASSERT_EQ(track.result, readerBase::readOk);
    EXPECT_EQ(track.reader->getTitle(), u"Title");
    EXPECT_EQ(track.reader->getArtist(), u"");
}

TEST(metadata_boxWalk, firstChildOfSizeZeroFails) {
    fixture::readTrack track(
        fixture::ftyp() + moovOf(listOf(box(titleType, boxWithSize(0, "data", bytes(12, '\0'))))));
    EXPECT_EQ(track.result, readerBase::readFailed);
}

// Cover art is never read: here its data box claims 10 MiB that the file
// does not have, and the read still succeeds.
TEST(metadata_boxWalk, coverPayloadIsNeverRead) {
    const std::uint32_t cover = 10u << 20;
    const bytes coverItem = be32(8 + cover) + "covr" + be32(cover) + "data" + be32(13) + be32(0);
    const bytes ilst = boxWithSize(static_cast<std::uint32_t>(8 + titleItem.size() + 8 + cover), "ilst",
                                   titleItem + coverItem);
    fixture::readTrack track(fixture::ftyp() + box("mdat", bytes(64, '\x55')) +
                             moovOf(fixture::metaBox(fixture::handler() + ilst)));
    ASSERT_EQ(track.result, readerBase::readOk);
    EXPECT_EQ(track.reader->getTitle(), u"Title");
}

TEST(metadata_boxWalk, hundredThousandTinyItems) {
    bytes items;
    for (int i = 0; i < 100000; ++i) items += box(titleType, fixture::dataBox(1, ""));
    items += fixture::textItem(titleType, "Last");
    fixture::readTrack track(fixture::ftyp() + moovOf(listOf(items)));
    ASSERT_EQ(track.result, readerBase::readOk);
    EXPECT_EQ(track.reader->getTitle(), u"Last");
}

}  // namespace
