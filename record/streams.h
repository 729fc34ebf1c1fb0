#ifndef RECORD_STREAMS_H
#define RECORD_STREAMS_H

// What the standard streams of a run receive, kept step by step for the
// trace and the page while it goes on to the streams unchanged. The stdio
// streams stdout and stderr are replaced, as the GNU C library lets a
// program do, by streams that write through to file descriptors 1 and 2
// with the same buffering and keep a copy of every byte. Everything the
// program writes through them, the node class's narration included, thus
// reaches its descriptor as before. The copies are in the recorder's own
// memory (memory.h), each append checked: a byte that could not be kept is
// never lost silently (lost()).

#include "memory.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>

namespace record {

// A copy kept in the recorder's memory, and a stdio stream that writes into
// it (for a reader that writes what it consumes: the copy of standard input).
class kept {
public:
    kept() = default;
    ~kept() { close(); }
    kept(const kept&) = delete;
    kept& operator=(const kept&) = delete;
    kept(kept&&) = delete;
    kept& operator=(kept&&) = delete;

    // The stream that writes into the copy, unbuffered, so that every byte
    // is in the copy (or said lost) as soon as it is written.
    bool open_stream()
    {
        if (stream_ != nullptr) {
            return true;
        }
        const cookie_io_functions_t functions{nullptr, write_into, nullptr, nullptr};
        stream_ = fopencookie(this, "w", functions);
        if (stream_ == nullptr) {
            return false;
        }
        std::setvbuf(stream_, nullptr, _IONBF, 0);
        return true;
    }
    std::FILE* stream() const { return stream_; }
    bool add(const char* bytes, std::size_t n) { return copy_.add(bytes, n); }
    const char* data() const { return copy_.data(); }
    std::size_t size() const { return copy_.size(); }
    void clear() { copy_.clear(); }
    bool lost() const { return copy_.lost(); }
    void close() noexcept
    {
        if (stream_ != nullptr) {
            std::fclose(stream_);
            stream_ = nullptr;
        }
    }

private:
    static ssize_t write_into(void* cookie, const char* bytes, std::size_t n)
    {
        auto* self = static_cast<kept*>(cookie);
        return self->copy_.add(bytes, n) ? static_cast<ssize_t>(n) : -1;
    }

    bytes copy_;
    std::FILE* stream_ = nullptr;
};

// A standard stream that writes through to its descriptor and keeps a copy.
class tee {
public:
    tee() = default;
    ~tee() = default;
    tee(const tee&) = delete;
    tee& operator=(const tee&) = delete;
    tee(tee&&) = delete;
    tee& operator=(tee&&) = delete;

    // Replaces *stream, the stream of descriptor fd, with one that writes
    // through and keeps a copy, buffered as given: the same bytes reach the
    // descriptor, in the same order, though a step that takes the copy
    // writes out what is buffered. False when the C library cannot make the
    // stream; *stream is then left as it was.
    bool install(std::FILE*& stream, int fd, int buffering)
    {
        fd_ = fd;
        const cookie_io_functions_t functions{nullptr, write_through, nullptr, nullptr};
        std::FILE* replaced = fopencookie(this, "w", functions);
        if (replaced == nullptr) {
            return false;
        }
        if (std::setvbuf(replaced, buffering == _IONBF ? nullptr : buffer_, buffering, sizeof buffer_) != 0) {
            std::fclose(replaced);
            return false;
        }
        std::fflush(stream);
        original_ = stream;
        replaced_ = replaced;
        stream = replaced;
        return true;
    }

    // Gives *stream back its stream, what is buffered written through first.
    void uninstall(std::FILE*& stream) noexcept
    {
        if (replaced_ == nullptr) {
            return;
        }
        std::fflush(replaced_);
        stream = original_;
        std::fclose(replaced_);
        replaced_ = nullptr;
    }

    kept& copy() { return copy_; }
    // Whether a copy could not grow: what was kept is then incomplete.
    bool lost() const { return copy_.lost(); }

private:
    static ssize_t write_through(void* cookie, const char* bytes, std::size_t n)
    {
        auto* self = static_cast<tee*>(cookie);
        std::size_t done = 0;
        while (done < n) {
            const ssize_t written = ::write(self->fd_, bytes + done, n - done);
            if (written < 0 && errno == EINTR) {
                continue;
            }
            if (written <= 0) {
                break;
            }
            done += static_cast<std::size_t>(written);
        }
        self->copy_.add(bytes, done);
        return done == n ? static_cast<ssize_t>(n) : -1;
    }

    int fd_ = -1;
    std::FILE* original_ = nullptr;
    std::FILE* replaced_ = nullptr;
    kept copy_;
    char buffer_[BUFSIZ]{};
};

// The buffering that the C library gives a standard output stream: by line
// for a terminal, in full otherwise.
inline int buffering_of_output(int fd)
{
    return isatty(fd) == 1 ? _IOLBF : _IOFBF;
}

}  // namespace record

#endif
