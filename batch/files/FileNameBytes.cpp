#include "batch/files/FileNameBytes.h"

#include <sys/stat.h>

namespace velorin {

namespace {

constexpr char16_t kByteBase = 0xDC00;  // + a byte of 0x80 to 0xFF

bool IsContinuation(uint8_t b) { return (b & 0xC0) == 0x80; }

// The length of the valid UTF-8 sequence at `at`, 0 when its first byte starts none (overlong
// forms, encoded surrogates and code points past U+10FFFF are not valid).
int SequenceAt(const uint8_t* p, qsizetype left)
{
    const uint8_t b = p[0];
    if (b < 0x80) return 1;
    int n;
    uint8_t low = 0x80, high = 0xBF;  // the second byte's range
    if (b >= 0xC2 && b <= 0xDF) n = 2;
    else if (b == 0xE0) n = 3, low = 0xA0;
    else if (b == 0xED) n = 3, high = 0x9F;
    else if (b >= 0xE1 && b <= 0xEF) n = 3;
    else if (b == 0xF0) n = 4, low = 0x90;
    else if (b == 0xF4) n = 4, high = 0x8F;
    else if (b >= 0xF1 && b <= 0xF3) n = 4;
    else return 0;
    if (left < n || p[1] < low || p[1] > high) return 0;
    for (int i = 2; i < n; ++i)
        if (!IsContinuation(p[i])) return 0;
    return n;
}

bool IsEscapedByte(char16_t c) { return c >= kByteBase + 0x80 && c <= kByteBase + 0xFF; }

void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

QString Escape(const char* form, uint value) { return QString::asprintf(form, value); }

}  // namespace

QString FileNameFromBytes(const QByteArray& bytes)
{
    QString out;
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.constData());
    const qsizetype size = bytes.size();
    qsizetype valid = 0;  // where the run of valid UTF-8 not yet taken starts
    for (qsizetype i = 0; i < size;) {
        const int n = SequenceAt(p + i, size - i);
        if (n > 0) {
            i += n;
            continue;
        }
        out += QString::fromUtf8(bytes.constData() + valid, i - valid);
        out += QChar(static_cast<char16_t>(kByteBase + p[i]));
        valid = ++i;
    }
    out += QString::fromUtf8(bytes.constData() + valid, size - valid);
    return out;
}

std::string PathBytes(const QString& path)
{
    std::string out;
    out.reserve(static_cast<size_t>(path.size()));
    const qsizetype size = path.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = path[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < size && QChar::isLowSurrogate(path[i + 1].unicode())) {
            AppendUtf8(out, QChar::surrogateToUcs4(c, path[i + 1].unicode()));
            ++i;
        } else if (IsEscapedByte(c)) {
            out += static_cast<char>(c - kByteBase);
        } else if (QChar::isSurrogate(c)) {
            AppendUtf8(out, 0xFFFD);  // a lone half that no name read from the system gives
        } else {
            AppendUtf8(out, c);
        }
    }
    return out;
}

QString TextOfName(const QString& name)
{
    QString out = name;
    for (QChar& c : out)
        if (IsEscapedByte(c.unicode())) c = QChar::ReplacementCharacter;
    return out;
}

QString ShownText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < size && QChar::isLowSurrogate(text[i + 1].unicode())) {
            out += text[i];
            out += text[++i];
        } else if (c == u'\n') {
            out += QLatin1String("\\n");
        } else if (c == u'\r') {
            out += QLatin1String("\\r");
        } else if (c == u'\t') {
            out += QLatin1String("\\t");
        } else if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) {
            out += Escape("\\x%02x", c);
        } else if (IsEscapedByte(c)) {
            out += Escape("\\x%02x", c - kByteBase);
        } else if (QChar::isSurrogate(c) || c == 0x2028 || c == 0x2029) {
            out += Escape("\\u%04x", c);  // a lone half, or a line or paragraph separator
        } else {
            out += text[i];
        }
    }
    return out;
}

bool IsNamePart(const QString& text) { return !text.contains(QLatin1Char('/')) && !text.contains(QChar(u'\0')); }

bool IsFolderPath(const QString& path)
{
    struct stat st;
    return !path.isEmpty() && stat(PathBytes(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsRegularFilePath(const QString& path) { return IsRegularFilePath(PathBytes(path)); }

bool IsRegularFilePath(const std::string& path)
{
    struct stat st;
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

int64_t RegularFileSize(const QString& path) { return RegularFileSize(PathBytes(path)); }

int64_t RegularFileSize(const std::string& path)
{
    struct stat st;
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? st.st_size : 0;
}

std::string FolderOfPath(const std::string& path) { return path.substr(0, path.rfind('/') + 1); }

}  // namespace velorin
