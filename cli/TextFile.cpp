#include "cli/TextFile.h"

#include <algorithm>
#include <cerrno>

namespace gbcode::cli {

std::string_view NameOf(TextEncoding encoding) {
    switch (encoding) {
    case TextEncoding::kUtf8:
        break;
    case TextEncoding::kGb2312:
        return "GB2312";
    case TextEncoding::kGbk:
        return "GBK";
    case TextEncoding::kGb18030:
        return "GB 18030";
    }
    return "UTF-8";
}

FileBytes::FileBytes(std::FILE* file) : file_(file), start_(std::ftell(file)) {}

std::size_t FileBytes::Read(char* to, std::size_t size) {
    std::size_t given = 0;
    if (replayed_ < kept_.size()) {
        given = std::min(size, kept_.size() - replayed_);
        std::copy_n(kept_.data() + replayed_, given, to);
        replayed_ += given;
    }
    while (given < size) {
        const std::size_t read = std::fread(to + given, 1, size - given, file_);
        if (read == 0) {
            if (std::ferror(file_)) {
                throw Unreadable{errno};
            }
            break;
        }
        if (start_ < 0) {
            kept_.append(to + given, read);
            replayed_ = kept_.size();
        }
        given += read;
    }
    return given;
}

void FileBytes::Restart() {
    if (start_ < 0) {
        replayed_ = 0;
        return;
    }
    if (std::fseek(file_, start_, SEEK_SET) != 0) {
        throw Unreadable{errno};
    }
}

bool IsBinaryStart(std::string_view firstBlock, std::span<const TextEncoding> tried) {
    if (firstBlock.find('\0') != std::string_view::npos) {
        return true;
    }
    if (firstBlock.empty() || firstBlock.starts_with(kByteOrderMark)) {
        return false;
    }
    // All of the block is there when it is shorter than one: its last character then ends
    // the file.
    const bool last = firstBlock.size() < kFirstBlockSize;
    return std::none_of(tried.begin(), tried.end(), [&](TextEncoding encoding) {
        const DecodedBytes decoded =
            encoding == TextEncoding::kUtf8
                ? detail::Utf8Decoder{}(firstBlock, last)
                : detail::CharsetDecoder{detail::CharsetOf(encoding)}(firstBlock, last);
        return decoded.length >= 0;
    });
}

TextKind ExamineText(std::FILE* file, std::span<const TextEncoding> tried) {
    return ReadText(
        file, tried, [](TextEncoding) {}, [](char32_t, const Place&) {});
}

} // namespace gbcode::cli
