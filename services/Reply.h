#pragma once
// The pure parts of the query protocol: the request id, substitution and escaping of a
// query, and the readers of a reply ("name=value|name=value..."). No state, no network;
// the network client and the fuzz target both use them.
#include <string>
#include <string_view>

#include "services/Export.h"

namespace tavrin {

// "%ld_%i" of seconds and the random sum, reversed character by character.
TAVRIN_API std::string MakeRequestId(long seconds, int randomSum);

// Replaces every byte up to the first NUL by its table entry (the text ends at that NUL).
TAVRIN_API void Substitute(std::string& text, const unsigned char* table);

// ASCII letters and digits stay; every other byte becomes "%" and two upper-case hex digits.
TAVRIN_API void Escape(std::string& text);

// Offset of the value of `name` in `text` (just behind its "="), or npos when the name does
// not begin a pair there. Searches keep to character boundaries of the code page.
TAVRIN_API std::size_t FindValue(std::string_view text, std::string_view name, unsigned codePage);

// The integer reader: the value's run of digits and "-" must end at "|" or the end of the
// text. true when found; out (may be null) then holds the C conversion of the run.
TAVRIN_API bool ReadIntValue(std::string_view text, std::string_view name, int* out, unsigned codePage);

// The text reader: the value runs to the next "|" that is a whole character, or the end;
// each line feed comes back with a carriage return before it. out may be null.
TAVRIN_API bool ReadTextValue(std::string_view text, std::string_view name, std::string* out, unsigned codePage);

// The balance in cents of a reply's whole dollars and cents: false when it is no balance
// (cents outside -99 to 99, or a total that an int of cents cannot hold).
TAVRIN_API bool BalanceInCents(int dollars, int cents, int* out);

// true for an http or https URL with a host: the only addresses taken from a server's reply.
TAVRIN_API bool IsWebUrl(std::string_view url);

// A value the server hands out for later requests (client id, session, purchase reference):
// 1 to 64 ASCII letters, digits, '-' and '.', so it cannot add or change a pair of a query.
constexpr std::size_t kMaxServerToken = 64;
TAVRIN_API bool IsServerToken(std::string_view value);

}  // namespace tavrin
