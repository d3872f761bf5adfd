#include "tagReaderBase.h"

#include "tagText.h"

namespace {

struct closeOnExit {
    windowedFile& file;
    ~closeOnExit() { file.close(); }
};

}  // namespace

bool tagReaderBase::checkFileType() {
    windowedFile file;
    if (!file.open(path)) return false;
    closeOnExit closer{file};
    return reads(sniffMedia(file));
}

int tagReaderBase::read() {
    fields.extension = extensionOf(path);
    windowedFile file;
    if (!file.open(path)) return readFailed;
    closeOnExit closer{file};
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
