#ifndef RECORD_MEMORY_H
#define RECORD_MEMORY_H

// The recorder's own memory: pages from mmap, grown with mremap, so that
// the program's malloc and new, and their failures, are the same with and
// without recording. Every growth is checked: a table or a buffer that
// cannot grow says so (false), keeps what it held and sets lost().

#include <sys/mman.h>

#include <cstddef>
#include <cstring>

namespace record {

namespace memory_detail {

inline constexpr std::size_t page = 4096;

inline std::size_t rounded(std::size_t bytes)
{
    return (bytes + page - 1) / page * page;
}

// Makes `*data` (of `*capacity` bytes, or null) hold at least `wanted`
// bytes; false, with both unchanged, when the pages cannot be had.
inline bool grow(void** data, std::size_t* capacity, std::size_t wanted)
{
    if (wanted <= *capacity) {
        return true;
    }
    std::size_t size = *capacity < page ? page : *capacity;
    while (size < wanted) {
        if (size > (static_cast<std::size_t>(-1) >> 2U)) {
            return false;
        }
        size *= 2;
    }
    size = rounded(size);
    void* got = nullptr;
    if (*data == nullptr) {
        got = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    } else {
        got = ::mremap(*data, *capacity, size, MREMAP_MAYMOVE);
    }
    if (got == MAP_FAILED) {
        return false;
    }
    *data = got;
    *capacity = size;
    return true;
}

inline void release(void** data, std::size_t* capacity)
{
    if (*data != nullptr) {
        ::munmap(*data, *capacity);
    }
    *data = nullptr;
    *capacity = 0;
}

}  // namespace memory_detail

// Bytes appended, taken and started again; not null-terminated.
class bytes {
public:
    bytes() = default;
    ~bytes() { memory_detail::release(&data_, &capacity_); }
    bytes(const bytes&) = delete;
    bytes& operator=(const bytes&) = delete;
    bytes(bytes&&) = delete;
    bytes& operator=(bytes&&) = delete;

    bool add(const char* more, std::size_t n)
    {
        if (n == 0) {
            return true;
        }
        if (size_ + n < size_ || !memory_detail::grow(&data_, &capacity_, size_ + n)) {
            lost_ = true;
            return false;
        }
        std::memcpy(static_cast<char*>(data_) + size_, more, n);
        size_ += n;
        return true;
    }
    const char* data() const { return static_cast<const char*>(data_); }
    std::size_t size() const { return size_; }
    void clear() { size_ = 0; }
    bool lost() const { return lost_; }

private:
    void* data_ = nullptr;
    std::size_t capacity_ = 0;
    std::size_t size_ = 0;
    bool lost_ = false;
};

// A table of plain values, indexed from 0; its elements move when it grows.
template <class T> class table {
public:
    table() = default;
    ~table() { memory_detail::release(&data_, &capacity_); }
    table(const table&) = delete;
    table& operator=(const table&) = delete;
    table(table&&) = delete;
    table& operator=(table&&) = delete;

    // Room for `n` elements; the new ones are zero bytes.
    bool reserve(std::size_t n)
    {
        if (n > static_cast<std::size_t>(-1) / sizeof(T)) {
            return false;
        }
        return memory_detail::grow(&data_, &capacity_, n * sizeof(T));
    }
    bool push(const T& value)
    {
        if (!reserve(size_ + 1)) {
            return false;
        }
        at(size_++) = value;
        return true;
    }
    T& at(std::size_t i) { return *(static_cast<T*>(data_) + i); }
    const T& at(std::size_t i) const { return *(static_cast<const T*>(data_) + i); }
    T* data() { return static_cast<T*>(data_); }
    const T* data() const { return static_cast<const T*>(data_); }
    std::size_t size() const { return size_; }
    std::size_t capacity() const { return capacity_ / sizeof(T); }
    void resize(std::size_t n) { size_ = n; }  // within capacity()
    void clear() { size_ = 0; }
    // Takes the pages of `other`, which is left empty; gives back its own.
    void take(table& other)
    {
        memory_detail::release(&data_, &capacity_);
        data_ = other.data_;
        capacity_ = other.capacity_;
        size_ = other.size_;
        other.data_ = nullptr;
        other.capacity_ = 0;
        other.size_ = 0;
    }

private:
    void* data_ = nullptr;
    std::size_t capacity_ = 0;
    std::size_t size_ = 0;
};

}  // namespace record

#endif
