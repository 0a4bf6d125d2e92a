#pragma once

namespace velorin {

// The classic number of a message code of the linked libjpeg, or -1 when it has none.
int ClassicMessageCode(int libraryCode);
// Text of a classic message code; "Corrupted" outside 0..123.
const char* JpegMessageText(int classicCode);

constexpr int kMsgTooFewScanlines = 67;  // "Application transferred too few scanlines"

}  // namespace velorin
