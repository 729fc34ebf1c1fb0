/*
 * Writes an HTML document piece by piece through one stdio stream that the writer owns. The order
 * is open, begin, a step per section, then end; the calls after open use the stream unchecked, so
 * open must have returned true.
 */
#ifndef COMMON_PAGE_H
#define COMMON_PAGE_H

// The page of a run (--page=FILE): one HTML document of its steps.

#include "run_model.h"

#include <cerrno>
#include <cstdio>

class page_writer {
public:
    page_writer() = default;
    ~page_writer()
    {
        if (file_ != nullptr) {
            std::fclose(file_);
        }
    }
    page_writer(const page_writer&) = delete;
    page_writer& operator=(const page_writer&) = delete;
    page_writer(page_writer&&) = delete;
    page_writer& operator=(page_writer&&) = delete;

    bool open(const char* path)
    {
        // Only the pointer is kept, so the string must outlive the writer.
        path_ = path;
        file_ = std::fopen(path, "w");
        return file_ != nullptr;
    }
    void begin(const char* program)
    {
        std::fprintf(file_, "<!DOCTYPE html>\n<html lang=\"pl\"><meta charset=\"utf-8\"><title>%s</title>\n", program);
    }
    void step(const run_model::step& s) { std::fprintf(file_, "<section id=\"krok-%d\"></section>\n", s.number); }
    void end(const run_model::end& /*e*/)
    {
        std::fputs("</html>\n", file_);
        // Closing flushes buffered text, so a full disk may first show here; errno is copied
        // before another call changes it.
        if (std::fclose(file_) != 0) {
            failed_ = true;
            error_ = errno;
        }
        // The stream is gone even when fclose fails; null stops the destructor closing it again.
        file_ = nullptr;
    }
    bool failed() const { return failed_; }
    int error() const { return error_; }
    const char* path() const { return path_; }

private:
    std::FILE* file_ = nullptr;
    const char* path_ = "";
    bool failed_ = false;
    int error_ = 0;
};

#endif
