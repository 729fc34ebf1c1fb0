#ifndef LIST_DEMO_CZYTAJ_H
#define LIST_DEMO_CZYTAJ_H

#include <cstdio>

// The outcome of one read of a decimal integer.
enum class odczyt {
    ok,             // a number was read and stored
    brak_liczby,    // no number at the read position (other text, end of input)
    poza_zakresem,  // a number was read whole but does not fit in an int
    blad_odczytu    // reading from the stream failed (an input error, not the end of input)
};

// Reads one decimal integer from in, in the way the "%d" conversion of scanf
// reads it: white space (line ends included) is skipped, an optional sign and
// the digits after it form the number, and the first other character is left
// unread. The number is stored in value only when the result is odczyt::ok;
// otherwise value keeps what it held. A number out of range is consumed whole,
// whatever its length; a sign with no digit after it is consumed, as scanf does.
// A read that meets an input error fails with odczyt::blad_odczytu, even after
// digits, since the number may have been cut short. When consumed is not
// null, every byte that the read takes from in, and leaves taken, is also
// written to it, in order.
odczyt czytaj_liczbe(std::FILE* in, int& value, std::FILE* consumed = nullptr);

#endif
