/*
 * Each way of reading sets the extension first, gets the content's kind by sniffing or from the
 * caller, and reaches the derived reader's readTags only when its reads() accepts that kind.
 */
#include "tagReaderBase.h"

#include "tagText.h"

bool tagReaderBase::checkFileType() {
    windowedFile file;
    // The file is this call's own: it closes as it goes out of scope.
    if (!file.open(path)) return false;
    return reads(sniffMedia(file));
}

int tagReaderBase::read() {
    // Set ahead of the open, so that a file that cannot be opened still has its extension.
    fields.extension = extensionOf(path);
    windowedFile file;
    if (!file.open(path)) return readFailed;
    return readOpen(file);
}

int tagReaderBase::readFrom(platform::readableFile& opened) {
    fields.extension = extensionOf(path);
    windowedFile file;
    if (!file.attach(opened)) return readFailed;
    return readOpen(file);
}

int tagReaderBase::readSniffed(windowedFile& file, mediaKind kind) {
    fields.extension = extensionOf(path);
    if (!reads(kind)) return readUnsupported;
    return readTags(file, kind);
}

int tagReaderBase::readOpen(windowedFile& file) {
    const mediaKind kind = sniffMedia(file);
    if (!reads(kind)) return readUnsupported;
    return readTags(file, kind);
}
