// Message texts of the JPEG codec, numbered as in the original libjpeg 6b release, and the
// mapping from the linked library's own message codes onto that numbering.
#include "imageio/jpeg/JpegMessages.h"

#include <cstdio>

#include <jpeglib.h>
#include <jerror.h>

namespace velorin {

namespace {

const char* const kMessages[124] = {
    "Bogus message code ?",  // 0
    "Sorry, there are legal restrictions on arithmetic coding",  // 1
    "ALIGN_TYPE is wrong, please fix",  // 2
    "MAX_ALLOC_CHUNK is wrong, please fix",  // 3
    "Bogus buffer control mode",  // 4
    "Invalid component ID ? in SOS",  // 5
    "DCT coefficient out of range",  // 6
    "IDCT output block size ? not supported",  // 7
    "Bogus Huffman table definition",  // 8
    "Bogus input colorspace",  // 9
    "Bogus JPEG colorspace",  // 10
    "Bogus marker length",  // 11
    "Wrong JPEG library version: library is ?, caller expects ?",  // 12
    "Sampling factors too large for interleaved scan",  // 13
    "Invalid memory pool code ?",  // 14
    "Unsupported JPEG data precision ?",  // 15
    "Invalid progressive parameters Ss=? Se=? Ah=? Al=?",  // 16
    "Invalid progressive parameters at scan script entry ?",  // 17
    "Bogus sampling factors",  // 18
    "Invalid scan script at entry ?",  // 19
    "Improper call to JPEG library in state ?",  // 20
    "JPEG parameter struct mismatch: library thinks size is ?, caller expects ?",  // 21
    "Bogus virtual array access",  // 22
    "Buffer passed to JPEG library is too small",  // 23
    "Suspension not allowed here",  // 24
    "CCIR601 sampling not implemented yet",  // 25
    "Too many color components: ?, max ?",  // 26
    "Unsupported color conversion request",  // 27
    "Bogus DAC index ?",  // 28
    "Bogus DAC value 0x?",  // 29
    "Bogus DHT index ?",  // 30
    "Bogus DQT index ?",  // 31
    "Empty JPEG image (DNL not supported)",  // 32
    "Read from EMS failed",  // 33
    "Write to EMS failed",  // 34
    "Didn't expect more than one scan",  // 35
    "Input file read error",  // 36
    "Output file write error --- out of disk space?",  // 37
    "Fractional sampling not implemented yet",  // 38
    "Huffman code size table overflow",  // 39
    "Missing Huffman code table entry",  // 40
    "Maximum supported image dimension is ? pixels",  // 41
    "Empty input file",  // 42
    "Premature end of input file",  // 43
    "Cannot transcode due to multiple use of quantization table ?",  // 44
    "Scan script does not transmit all data",  // 45
    "Invalid color quantization mode change",  // 46
    "Not implemented yet",  // 47
    "Requested feature was omitted at compile time",  // 48
    "Backing store not supported",  // 49
    "Huffman table was not defined",  // 50
    "JPEG datastream contains no image",  // 51
    "Quantization table was not defined",  // 52
    "Not a JPEG file: starts with ?",  // 53
    "Insufficient memory (case ?)",  // 54
    "Cannot quantize more than ? color components",  // 55
    "Cannot quantize to fewer than ? colors",  // 56
    "Cannot quantize to more than ? colors",  // 57
    "Invalid JPEG file structure: two SOF markers",  // 58
    "Invalid JPEG file structure: missing SOS marker",  // 59
    "Unsupported JPEG process: SOF type ?",  // 60
    "Invalid JPEG file structure: two SOI markers",  // 61
    "Invalid JPEG file structure: SOS before SOF",  // 62
    "Failed to create temporary file ?",  // 63
    "Read failed on temporary file",  // 64
    "Seek failed on temporary file",  // 65
    "Write failed on temporary file --- out of disk space?",  // 66
    "Application transferred too few scanlines",  // 67
    "Unsupported marker type ?",  // 68
    "Virtual array controller messed up",  // 69
    "Image too wide for this implementation",  // 70
    "Read from XMS failed",  // 71
    "Write to XMS failed",  // 72
    "",  // 73
    "",  // 74
    "Caution: quantization tables are too coarse for baseline JPEG",  // 75
    "Adobe APP14 marker: version ?, flags ?, transform ?",  // 76
    "Unknown APP0 marker (not JFIF), length ?",  // 77
    "Unknown APP14 marker (not Adobe), length ?",  // 78
    "Define Arithmetic Table ?",  // 79
    "Define Huffman Table ?",  // 80
    "Define Quantization Table ?  precision ?",  // 81
    "Define Restart Interval ?",  // 82
    "Freed EMS handle ?",  // 83
    "Obtained EMS handle ?",  // 84
    "End Of Image",  // 85
    "?",  // 86
    "JFIF APP0 marker: version ?, density ?",  // 87
    "Warning: thumbnail image size does not match data length ?",  // 88
    "JFIF extension marker: type ?, length ?",  // 89
    "with ? x ? thumbnail image",  // 90
    "Miscellaneous marker ?, length ?",  // 91
    "Unexpected marker ?",  // 92
    "?",  // 93
    "Quantizing to ? = ?*?*? colors",  // 94
    "Quantizing to ? colors",  // 95
    "Selected ? colors for quantization",  // 96
    "At marker ?, recovery action ?",  // 97
    "RST?",  // 98
    "Smoothing not supported with nonstandard sampling ratios",  // 99
    "Start Of Frame ?: width=?, height=?, components=?",  // 100
    "Component ?: ?hx?v q=?",  // 101
    "Start of Image",  // 102
    "Start Of Scan: ? components",  // 103
    "Component ?: dc=? ac=?",  // 104
    "Ss=?, Se=?, Ah=?, Al=?",  // 105
    "Closed temporary file ?",  // 106
    "Opened temporary file ?",  // 107
    "JFIF extension marker: JPEG-compressed thumbnail image, length ?",  // 108
    "JFIF extension marker: palette thumbnail image, length ?",  // 109
    "JFIF extension marker: RGB thumbnail image, length ?",  // 110
    "Unrecognized component IDs ? ? ?, assuming YCbCr",  // 111
    "Freed XMS handle ?",  // 112
    "Obtained XMS handle ?",  // 113
    "Unknown Adobe color transform code ?",  // 114
    "Inconsistent progression sequence for component ? coefficient ?",  // 115
    "Corrupt JPEG data: ? extraneous bytes before marker ?",  // 116
    "Corrupt JPEG data: premature end of data segment",  // 117
    "Corrupt JPEG data: bad Huffman code",  // 118
    "Warning: unknown JFIF revision number ?",  // 119
    "Premature end of JPEG file",  // 120
    "Corrupt JPEG data: found marker ? instead of RST?",  // 121
    "Invalid SOS parameters for sequential JPEG",  // 122
    "Application transferred too many scanlines",  // 123
};

struct CodeMap { int library; int classic; };
const CodeMap kCodeMap[] = {
    {JMSG_NOMESSAGE, 0},
    {JERR_ARITH_NOTIMPL, 1},
    {JERR_BAD_ALIGN_TYPE, 2},
    {JERR_BAD_ALLOC_CHUNK, 3},
    {JERR_BAD_BUFFER_MODE, 4},
    {JERR_BAD_COMPONENT_ID, 5},
    {JERR_BAD_DCT_COEF, 6},
    {JERR_BAD_DCTSIZE, 7},
    {JERR_BAD_HUFF_TABLE, 8},
    {JERR_BAD_IN_COLORSPACE, 9},
    {JERR_BAD_J_COLORSPACE, 10},
    {JERR_BAD_LENGTH, 11},
    {JERR_BAD_LIB_VERSION, 12},
    {JERR_BAD_MCU_SIZE, 13},
    {JERR_BAD_POOL_ID, 14},
    {JERR_BAD_PRECISION, 15},
    {JERR_BAD_PROGRESSION, 16},
    {JERR_BAD_PROG_SCRIPT, 17},
    {JERR_BAD_SAMPLING, 18},
    {JERR_BAD_SCAN_SCRIPT, 19},
    {JERR_BAD_STATE, 20},
    {JERR_BAD_STRUCT_SIZE, 21},
    {JERR_BAD_VIRTUAL_ACCESS, 22},
    {JERR_BUFFER_SIZE, 23},
    {JERR_CANT_SUSPEND, 24},
    {JERR_CCIR601_NOTIMPL, 25},
    {JERR_COMPONENT_COUNT, 26},
    {JERR_CONVERSION_NOTIMPL, 27},
    {JERR_DAC_INDEX, 28},
    {JERR_DAC_VALUE, 29},
    {JERR_DHT_INDEX, 30},
    {JERR_DQT_INDEX, 31},
    {JERR_EMPTY_IMAGE, 32},
    {JERR_EMS_READ, 33},
    {JERR_EMS_WRITE, 34},
    {JERR_EOI_EXPECTED, 35},
    {JERR_FILE_READ, 36},
    {JERR_FILE_WRITE, 37},
    {JERR_FRACT_SAMPLE_NOTIMPL, 38},
    {JERR_HUFF_CLEN_OVERFLOW, 39},
    {JERR_HUFF_MISSING_CODE, 40},
    {JERR_IMAGE_TOO_BIG, 41},
    {JERR_INPUT_EMPTY, 42},
    {JERR_INPUT_EOF, 43},
    {JERR_MISMATCHED_QUANT_TABLE, 44},
    {JERR_MISSING_DATA, 45},
    {JERR_MODE_CHANGE, 46},
    {JERR_NOTIMPL, 47},
    {JERR_NOT_COMPILED, 48},
    {JERR_NO_BACKING_STORE, 49},
    {JERR_NO_HUFF_TABLE, 50},
    {JERR_NO_IMAGE, 51},
    {JERR_NO_QUANT_TABLE, 52},
    {JERR_NO_SOI, 53},
    {JERR_OUT_OF_MEMORY, 54},
    {JERR_QUANT_COMPONENTS, 55},
    {JERR_QUANT_FEW_COLORS, 56},
    {JERR_QUANT_MANY_COLORS, 57},
    {JERR_SOF_DUPLICATE, 58},
    {JERR_SOF_NO_SOS, 59},
    {JERR_SOF_UNSUPPORTED, 60},
    {JERR_SOI_DUPLICATE, 61},
    {JERR_SOS_NO_SOF, 62},
    {JERR_TFILE_CREATE, 63},
    {JERR_TFILE_READ, 64},
    {JERR_TFILE_SEEK, 65},
    {JERR_TFILE_WRITE, 66},
    {JERR_TOO_LITTLE_DATA, 67},
    {JERR_UNKNOWN_MARKER, 68},
    {JERR_VIRTUAL_BUG, 69},
    {JERR_WIDTH_OVERFLOW, 70},
    {JERR_XMS_READ, 71},
    {JERR_XMS_WRITE, 72},
    {JTRC_16BIT_TABLES, 75},
    {JTRC_ADOBE, 76},
    {JTRC_APP0, 77},
    {JTRC_APP14, 78},
    {JTRC_DAC, 79},
    {JTRC_DHT, 80},
    {JTRC_DQT, 81},
    {JTRC_DRI, 82},
    {JTRC_EMS_CLOSE, 83},
    {JTRC_EMS_OPEN, 84},
    {JTRC_EOI, 85},
    {JTRC_HUFFBITS, 86},
    {JTRC_JFIF, 87},
    {JTRC_JFIF_BADTHUMBNAILSIZE, 88},
    {JTRC_JFIF_EXTENSION, 89},
    {JTRC_JFIF_THUMBNAIL, 90},
    {JTRC_MISC_MARKER, 91},
    {JTRC_PARMLESS_MARKER, 92},
    {JTRC_QUANTVALS, 93},
    {JTRC_QUANT_3_NCOLORS, 94},
    {JTRC_QUANT_NCOLORS, 95},
    {JTRC_QUANT_SELECTED, 96},
    {JTRC_RECOVERY_ACTION, 97},
    {JTRC_RST, 98},
    {JTRC_SMOOTH_NOTIMPL, 99},
    {JTRC_SOF, 100},
    {JTRC_SOF_COMPONENT, 101},
    {JTRC_SOI, 102},
    {JTRC_SOS, 103},
    {JTRC_SOS_COMPONENT, 104},
    {JTRC_SOS_PARAMS, 105},
    {JTRC_TFILE_CLOSE, 106},
    {JTRC_TFILE_OPEN, 107},
    {JTRC_THUMB_JPEG, 108},
    {JTRC_THUMB_PALETTE, 109},
    {JTRC_THUMB_RGB, 110},
    {JTRC_UNKNOWN_IDS, 111},
    {JTRC_XMS_CLOSE, 112},
    {JTRC_XMS_OPEN, 113},
    {JWRN_ADOBE_XFORM, 114},
    {JWRN_BOGUS_PROGRESSION, 115},
    {JWRN_EXTRANEOUS_DATA, 116},
    {JWRN_HIT_MARKER, 117},
    {JWRN_HUFF_BAD_CODE, 118},
    {JWRN_JFIF_MAJOR, 119},
    {JWRN_JPEG_EOF, 120},
    {JWRN_MUST_RESYNC, 121},
    {JWRN_NOT_SEQUENTIAL, 122},
    {JWRN_TOO_MUCH_DATA, 123},
};

}  // namespace

int ClassicMessageCode(int libraryCode)
{
    for (const CodeMap& m : kCodeMap)
        if (m.library == libraryCode) return m.classic;
    return -1;
}

const char* JpegMessageText(int classicCode)
{
    if (classicCode < 0 || classicCode > 123) return "Corrupted";
    return kMessages[classicCode];
}

}  // namespace velorin
