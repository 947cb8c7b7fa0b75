// Filling reads up to a buffer's worth with the file's Read.  No bytes at
// the start of the file is libjpeg's empty-input error; no bytes later is
// its premature-end warning, answered with an end-of-image marker so that
// the decoder finishes the image.  A file that fails to read (the class
// library throws) ends the decompression as libjpeg's read error: the
// exception is taken here and never crosses libjpeg's frames.
#include <afx.h>

#include "JpegFileSource.h"

namespace {

constexpr size_t kJpegSourceBufferSize = 4096;

struct KVJPEG_FILESOURCE {
    jpeg_source_mgr pub;  // libjpeg's part, first
    CFile* file;
    JOCTET* buffer;
    boolean startOfFile;
};

KVJPEG_FILESOURCE* SourceOf(j_decompress_ptr cinfo) { return reinterpret_cast<KVJPEG_FILESOURCE*>(cinfo->src); }

void KvJpegInitSource(j_decompress_ptr cinfo) { SourceOf(cinfo)->startOfFile = TRUE; }

// The bytes read, or -1 when the file failed.
long KvJpegReadFile(CFile* file, JOCTET* buffer) {
    try {
        return static_cast<long>(file->Read(buffer, static_cast<UINT>(kJpegSourceBufferSize)));
    } catch (CException* e) {
        e->Delete();
        return -1;
    }
}

boolean KvJpegFillInputBuffer(j_decompress_ptr cinfo) {
    KVJPEG_FILESOURCE* src = SourceOf(cinfo);
    long nbytes = KvJpegReadFile(src->file, src->buffer);
    if (nbytes < 0) ERREXIT(cinfo, JERR_FILE_READ);
    if (nbytes == 0) {
        if (src->startOfFile) ERREXIT(cinfo, JERR_INPUT_EMPTY);
        WARNMS(cinfo, JWRN_JPEG_EOF);
        src->buffer[0] = static_cast<JOCTET>(0xFF);
        src->buffer[1] = static_cast<JOCTET>(JPEG_EOI);
        nbytes = 2;
    }
    src->pub.next_input_byte = src->buffer;
    src->pub.bytes_in_buffer = static_cast<size_t>(nbytes);
    src->startOfFile = FALSE;
    return TRUE;
}

void KvJpegSkipInputData(j_decompress_ptr cinfo, long num_bytes) {
    if (num_bytes <= 0) return;
    KVJPEG_FILESOURCE* src = SourceOf(cinfo);
    while (num_bytes > static_cast<long>(src->pub.bytes_in_buffer)) {
        num_bytes -= static_cast<long>(src->pub.bytes_in_buffer);
        KvJpegFillInputBuffer(cinfo);
    }
    src->pub.next_input_byte += num_bytes;
    src->pub.bytes_in_buffer -= static_cast<size_t>(num_bytes);
}

void KvJpegTermSource(j_decompress_ptr) {}

}  // namespace

void KvJpegFileSource(j_decompress_ptr cinfo, CFile* file) {
    if (cinfo->src == nullptr) {
        auto* src = static_cast<KVJPEG_FILESOURCE*>((*cinfo->mem->alloc_small)(
            reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(KVJPEG_FILESOURCE)));
        src->buffer = static_cast<JOCTET*>(
            (*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, kJpegSourceBufferSize));
        cinfo->src = &src->pub;
    }
    KVJPEG_FILESOURCE* src = SourceOf(cinfo);
    src->pub.init_source = KvJpegInitSource;
    src->pub.fill_input_buffer = KvJpegFillInputBuffer;
    src->pub.skip_input_data = KvJpegSkipInputData;
    src->pub.resync_to_restart = jpeg_resync_to_restart;
    src->pub.term_source = KvJpegTermSource;
    src->file = file;
    src->pub.bytes_in_buffer = 0;
    src->pub.next_input_byte = nullptr;
}
