#ifndef COMMON_STREAMS_H
#define COMMON_STREAMS_H

// What the standard streams of a run receive, kept step by step for the
// trace and the page while it goes on to the streams unchanged. The stdio
// streams stdout and stderr are replaced, as the GNU C library lets a
// program do, by streams that write through to file descriptors 1 and 2
// with the same buffering and keep a copy of every byte. Everything the
// program writes through them, the node class's narration included, thus
// reaches its descriptor as before. Allocates nothing of its own: the
// copies are the C library's memory streams. What the destructors call is
// noexcept, so that a program that uses the module does without the C++
// runtime's exception handling.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

namespace streams {

// The copy of what one stream received since it was last taken.
class kept {
public:
    kept() = default;
    ~kept() { close(); }
    kept(const kept&) = delete;
    kept& operator=(const kept&) = delete;
    kept(kept&&) = delete;
    kept& operator=(kept&&) = delete;

    std::FILE* stream() const { return copy_; }

    bool start()
    {
        close();
        copy_ = open_memstream(&data_, &size_);
        return copy_ != nullptr;
    }
    // Adds bytes; false when the copy cannot grow.
    bool add(const char* bytes, std::size_t n) { return copy_ != nullptr && std::fwrite(bytes, 1, n, copy_) == n; }
    // What was added since the last start; valid until the next start.
    bool take(const char*& data, std::size_t& size)
    {
        if (copy_ == nullptr || std::fflush(copy_) != 0) {
            return false;
        }
        data = data_;
        size = size_;
        return true;
    }
    void close() noexcept
    {
        if (copy_ != nullptr) {
            std::fclose(copy_);
            copy_ = nullptr;
        }
        std::free(data_);  // NOLINT(cppcoreguidelines-no-malloc): the memory stream's own buffer
        data_ = nullptr;
        size_ = 0;
    }

private:
    std::FILE* copy_ = nullptr;
    char* data_ = nullptr;
    std::size_t size_ = 0;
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
        if (!copy_.start()) {
            return false;
        }
        const cookie_io_functions_t functions{nullptr, write_through, nullptr, nullptr};
        std::FILE* replaced = fopencookie(this, "w", functions);
        if (replaced == nullptr) {
            return false;
        }
        if (std::setvbuf(replaced, nullptr, buffering, BUFSIZ) != 0) {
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
    // The program checks its streams for errors before this.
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
    bool lost() const { return lost_; }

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
        if (!self->copy_.add(bytes, done)) {
            self->lost_ = true;
        }
        return done == n ? static_cast<ssize_t>(n) : -1;
    }

    int fd_ = -1;
    std::FILE* original_ = nullptr;
    std::FILE* replaced_ = nullptr;
    kept copy_;
    bool lost_ = false;
};

// Opens a file of the run's own record for writing, created or truncated,
// on a descriptor past the three standard ones, so that a standard stream
// that the program was started without stays closed and its writes still
// fail, rather than landing in the file. Null, with errno set, on failure.
inline std::FILE* open_record(const char* path)
{
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        return nullptr;
    }
    int moved = fd;
    if (fd <= STDERR_FILENO) {
        moved = fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
        const int error = errno;
        ::close(fd);
        errno = error;
    }
    std::FILE* file = moved < 0 ? nullptr : fdopen(moved, "w");
    if (file == nullptr && moved >= 0) {
        const int error = errno;
        ::close(moved);
        errno = error;
    }
    return file;
}

// The buffering that the C library gives a standard output stream: by line
// for a terminal, in full otherwise.
inline int buffering_of_output(int fd)
{
    return isatty(fd) == 1 ? _IOLBF : _IOFBF;
}

}  // namespace streams

#endif
