/*
 * Captures what a callback writes to descriptors 1 and 2 by pointing each at a temporary file with
 * dup2() while it runs. The redirect objects put the old descriptors back in collect() or, if the
 * callback throws, in their destructors.
 */
#include "capture.h"

#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <stdexcept>

namespace {

// Sends one file descriptor to a temporary file until collect() is called.
class redirect {
public:
    explicit redirect(int fd) : fd_(fd), file_(std::tmpfile()), saved_(dup(fd))
    {
        if (file_ == nullptr || saved_ < 0 || dup2(fileno(file_), fd_) < 0) {
            throw std::runtime_error("cannot redirect output");
        }
    }
    ~redirect()
    {
        if (saved_ >= 0) {
            dup2(saved_, fd_);
            close(saved_);
        }
        if (file_ != nullptr) {
            std::fclose(file_);
        }
    }
    redirect(const redirect&) = delete;
    redirect& operator=(const redirect&) = delete;

    std::string collect()
    {
        dup2(saved_, fd_);
        close(saved_);
        saved_ = -1;
        std::string text;
        // Writes through fd_ moved the offset that file_ shares, so reading must go back to the
        // start.
        std::rewind(file_);
        for (int c = std::getc(file_); c != EOF; c = std::getc(file_)) {
            text.push_back(static_cast<char>(c));
        }
        return text;
    }

private:
    int fd_;
    std::FILE* file_;
    int saved_;
};

}  // namespace

captured capture_output(const std::function<void()>& f)
{
    std::cout.flush();
    // Text buffered earlier has to go out first, or it would land in the captured files.
    std::fflush(nullptr);
    redirect out(1);
    redirect err(2);
    f();
    std::cout.flush();
    std::fflush(nullptr);
    captured result;
    result.err = err.collect();
    result.out = out.collect();
    return result;
}
