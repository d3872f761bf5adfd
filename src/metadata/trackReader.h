#pragma once
// The reader for a track of any kind but MP4, chosen by the kind that
// sniffMedia found in the file's content.
//
//     platform::readableFile opened;   // the engine's one open of the file
//     opened.open(path);
//     windowedFile probe;
//     probe.attach(opened);
//     const mediaKind kind = sniffMedia(probe);
//     std::unique_ptr<tagReaderBase> reader = makeTrackReader(kind, path);
//     const int result = reader->readFrom(opened);   // or reader->read()
//
// What read() answers, for the engine:
//   readOk                         the tags were read (or the file has none)
//   tagReaderBase::readTagsPartly  recognised media whose tags broke part-way:
//                                  copy it under what was read and the defaults
//   readFailed                     the file could not be opened or read
//   readUnsupported                the content is not of the reader's kind
//                                  (it changed since it was sniffed)
#include <memory>

#include "mediaKind.h"
#include "tagReaderBase.h"

// Null for mediaKind::none (no media: the file is not a track) and for
// mediaKind::mp4, whose reader the caller picks itself. path must outlive
// the reader's read().
std::unique_ptr<tagReaderBase> makeTrackReader(mediaKind kind, const char16_t* path);
