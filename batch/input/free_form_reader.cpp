#include "input/free_form_reader.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "input/number_scan.hpp"
#include "io/file_io.hpp"
#include "text/file_text.hpp"

namespace tjmap {
namespace {

constexpr std::size_t buffer_size = io_buffer_size;

/// What a character means between and around values.
enum char_kind : unsigned char { other, blank, line_feed, comma, slash };

struct kind_table {
  char_kind kind[256]{};
  constexpr kind_table() {
    kind[unsigned(' ')] = blank;
    kind[unsigned('\t')] = blank;
    kind[unsigned('\r')] = blank;  // so a CR before a line feed belongs to the line end
    kind[unsigned('\n')] = line_feed;
    kind[unsigned(',')] = comma;
    kind[unsigned('/')] = slash;
  }
};
constexpr kind_table kinds;

inline char_kind kind_of(char c) { return kinds.kind[static_cast<unsigned char>(c)]; }

/// How a token shows in a message: whole unless it is very long, its bytes that are not
/// text escaped.
std::string shown(const char* t, std::size_t len) { return escaped_text({t, len}, 60); }


/// What a search for the next value of a read met.
enum class value_search { found, line_end, file_end };

bool is_quote(char c) { return c == '\'' || c == '"'; }

}  // namespace

// The buffer always holds a line feed just past its data (at end), so every scan stops
// at a line feed; one found at end is the end of the buffered data, not of a line.
// Between public calls next is at the start of a line.
struct free_form_reader::impl {
  std::string path;
  owned_fd fd;
  std::unique_ptr<char[]> buffer = std::make_unique_for_overwrite<char[]>(buffer_size + 1);
  char* next = buffer.get();     // first unconsumed character
  char* end = buffer.get();      // end of the buffered data
  bool at_eof = false;           // the file has nothing more to give
  char last_byte = '\n';         // the last byte of the file read so far
  bool tail_counted = false;     // a last line without a line feed has been counted
  long lines_done = 0;           // lines wholly consumed
  bool line_seen = false;        // the current line has shown something besides blanks
  bool last_line_blank = false;  // the last line consumed held only blanks
  long long file_offset = 0;     // bytes read from the file so far (up to end)
  bool at_file_start = true;     // nothing has been read yet (a byte-order mark may come)

  explicit impl(const std::string& name) : path(name), fd(open_for_reading(path)) { *end = '\n'; }
  impl(const std::string& name, owned_fd file) : path(name), fd(std::move(file)) { *end = '\n'; }
  [[noreturn]] void fail_line(const std::string& what) const {
    throw io_error(path + ": line " + std::to_string(lines_done + 1) + ": " + what);
  }
  [[noreturn]] void fail_token(const char* expected, const char* t, std::size_t len) const {
    std::string what = std::string("expected ") + expected + ", found '" + shown(t, len) + "'";
    if (is_repeat_count(t, len)) what += " (repeat counts are not read)";
    fail_line(what);
  }

  /// Moves the unconsumed characters (from next on) to the start of the buffer and reads
  /// more after them; sets at_eof when nothing more came. A value being scanned starts
  /// at next, so it stays whole.
  void refill() {
    char* const start = buffer.get();
    const std::size_t kept = std::size_t(end - next);
    if (kept == buffer_size)
      fail_line("a value of more than " + std::to_string(buffer_size) + " characters");
    if (next != start && kept) std::memmove(start, next, kept);
    next = start;
    end = start + kept;
    const std::size_t n = read_some(fd, end, buffer_size - kept, path);
    if (n == 0) {
      at_eof = true;
    } else {
      end += n;
      file_offset += static_cast<long long>(n);
      last_byte = end[-1];
    }
    *end = '\n';
    if (at_file_start) skip_byte_order_mark();
  }

  /// Passes over a byte-order mark at the very start of the file: it belongs to no value
  /// and to no line of its own.
  void skip_byte_order_mark() {
    at_file_start = false;
    if (!std::string_view(next, std::size_t(end - next)).starts_with(byte_order_mark)) return;
    next += byte_order_mark.size();
    if (next == end) last_byte = '\n';  // so far the file is the mark alone: no line
  }

  void end_line() {
    ++lines_done;
    last_line_blank = !line_seen;
    line_seen = false;
  }

  /// At the end of the file: counts a last line that has no line feed, once. True when
  /// that line was still to be consumed.
  bool reach_end_of_file() {
    if (last_byte == '\n' || tail_counted) return false;
    tail_counted = true;
    end_line();
    return true;
  }

  /// Consumes the rest of the current line, its line feed included. False when the file
  /// had no line left.
  bool skip_line() {
    for (;;) {
      char* lf = static_cast<char*>(std::memchr(next, '\n', std::size_t(end - next) + 1));
      if (lf != end) {
        next = lf + 1;
        end_line();
        last_line_blank = false;  // not looked at
        return true;
      }
      next = end;
      if (at_eof) {
        const bool consumed = reach_end_of_file();
        last_line_blank = false;
        return consumed;
      }
      refill();
    }
  }

  /// Moves next to the first character of the next value, passing over blanks, line
  /// ends and the comma after the previous value. first: no value of this read has been
  /// taken yet. on_one_line: the values of the read share one line, so after the first
  /// the search stops at the line's end (line_end, next at that end) instead of going
  /// on. file_end at the end of the file. Throws on an empty value or a slash.
  value_search find_value(bool first, const char* expected, bool on_one_line = false) {
    bool after_comma = first;  // a comma now would end an empty value
    for (char* p = next;;) {
      switch (kind_of(*p)) {
        case blank:
          ++p;
          continue;
        case line_feed:
          if (p != end || (at_eof && last_byte != '\n' && !tail_counted)) {
            if (on_one_line && !first) {  // the line ends, at a line feed or the file's end
              next = p;
              return value_search::line_end;
            }
          }
          if (p != end) {
            ++p;
            end_line();
            continue;
          }
          next = p;
          if (at_eof) {
            reach_end_of_file();
            return value_search::file_end;
          }
          refill();
          p = next;
          continue;
        case comma:
          line_seen = true;
          if (after_comma) {
            next = p;
            fail_line(std::string("expected ") + expected + ", found an empty value " +
                      (first ? "before a comma" : "between commas"));
          }
          after_comma = true;
          ++p;
          continue;
        case slash:
          line_seen = true;
          next = p;
          fail_line(std::string("expected ") + expected +
                    ", found '/' (a slash may only follow the last value of a read)");
        case other:
          line_seen = true;
          next = p;
          return value_search::found;
      }
    }
  }

  /// End of the token that starts at next, with the whole token in the buffer.
  char* token_end() {
    for (;;) {
      char* q = next;
      while (kind_of(*q) == other) ++q;
      if (q != end || at_eof) return q;
      refill();
    }
  }

  void read_real(float& value) {
    float v;
    const char* q = scan_plain_real(next, v);
    if (q && kind_of(*q) != other && (q != end || at_eof)) {
      value = v;
      next = const_cast<char*>(q);
      return;
    }
    char* e = token_end();
    const std::size_t len = std::size_t(e - next);
    if (!parse_real(next, len, value)) fail_token("a number", next, len);
    next = e;
  }

  /// The quick path of a read of n reals: takes plain decimal numbers separated by
  /// blanks from the current line and, when it holds all n, consumes the line. Returns
  /// how many values it took; the general path goes on from there.
  int read_plain_line(float* values, int n) {
    char* p = next;
    int i = 0;
    for (; i < n; ++i) {
      while (*p == ' ' || *p == '\t' || *p == '\r') ++p;
      float v;
      const char* q = scan_plain_real(p, v);
      if (!q) break;
      const char c = *q;
      if (c == ' ' || c == '\t' || c == '\r' || (c == '\n' && q != end)) {
        values[i] = v;
        p = const_cast<char*>(q);
        continue;
      }
      if (c == ',' || c == '/') {
        values[i++] = v;
        p = const_cast<char*>(q);
      }
      break;  // the token goes on (an exponent, say), or so may the buffered data
    }
    next = p;
    if (i == 0) return 0;
    line_seen = true;
    if (i < n) return i;
    skip_line();
    return n;
  }

  /// The quoted text at next, its quotes removed and a doubled quote read as one.
  void read_quoted(std::string& value) {
    // With the rest of the line in the buffer, the scan below stops at its end.
    while (static_cast<char*>(std::memchr(next, '\n', std::size_t(end - next) + 1)) == end &&
           !at_eof)
      refill();
    const char quote = *next;
    value.clear();
    for (const char* p = next + 1;;) {
      const char* c = p;
      while (*c != quote && *c != '\n') ++c;
      if (*c == '\n') fail_line("expected a text, found a quote that is not closed on its line");
      value.append(p, c);
      if (c[1] != quote) {
        next = const_cast<char*>(c) + 1;
        return;
      }
      value += quote;
      p = c + 2;
    }
  }

  void strip_trailing_blanks(std::string& value) {
    std::size_t n = value.size();
    while (n > 0 && (value[n - 1] == ' ' || value[n - 1] == '\t')) --n;
    value.resize(n);
  }
};

free_form_reader::free_form_reader(const std::string& path) : impl_(new impl(path)) {}
free_form_reader::free_form_reader(const std::string& name, owned_fd file)
    : impl_(new impl(name, std::move(file))) {}
free_form_reader::~free_form_reader() { delete impl_; }

bool free_form_reader::skip_lines(long n) {
  for (long i = 0; i < n; ++i)
    if (!impl_->skip_line()) return false;
  return true;
}

bool free_form_reader::read_reals(float* values, int n, std::string_view names) {
  impl& in = *impl_;
  int i = in.read_plain_line(values, n);
  if (i == n) return true;
  for (; i < n; ++i) {
    switch (in.find_value(i == 0, "a number", true)) {
      case value_search::found:
        break;
      case value_search::line_end:
        in.fail_line(std::to_string(i) + (i == 1 ? " number" : " numbers") + ", expected " +
                     std::to_string(n) + (names.empty() ? "" : " (" + std::string(names) + ")"));
      case value_search::file_end:
        return false;
    }
    in.read_real(values[i]);
  }
  in.skip_line();
  return true;
}

bool free_form_reader::read_real(float& value) { return read_reals(&value, 1, {}); }

bool free_form_reader::read_int(std::int32_t& value) {
  impl& in = *impl_;
  if (in.find_value(true, "an integer") != value_search::found) return false;
  char* e = in.token_end();
  const std::size_t len = std::size_t(e - in.next);
  if (!parse_int(in.next, len, value)) in.fail_token("an integer", in.next, len);
  in.next = e;
  in.skip_line();
  return true;
}

bool free_form_reader::read_text(std::string& value) {
  impl& in = *impl_;
  if (in.find_value(true, "a text") != value_search::found) return false;
  if (is_quote(*in.next)) {
    in.read_quoted(value);
    in.strip_trailing_blanks(value);
  } else {
    char* e = in.token_end();
    const std::size_t len = std::size_t(e - in.next);
    if (is_repeat_count(in.next, len)) in.fail_token("a text", in.next, len);
    value.assign(in.next, len);
    in.next = e;
  }
  // A NUL would end the name wherever the system reads it as a C string: not text.
  if (value.find('\0') != std::string::npos)
    in.fail_line("expected a text, found a NUL byte in it ('" + shown(value.data(), value.size()) +
                 "')");
  in.skip_line();
  return true;
}

long long free_form_reader::position() const {
  return impl_->file_offset - static_cast<long long>(impl_->end - impl_->next);
}

void free_form_reader::resume_at(long long offset, long lines_done) {
  impl& in = *impl_;
  if (::lseek(in.fd.get(), off_t(offset), SEEK_SET) < 0)
    throw_file_failure(in.path, "cannot read", errno);
  in.next = in.end = in.buffer.get();
  *in.end = '\n';
  in.at_eof = false;
  in.last_byte = '\n';
  in.tail_counted = false;
  in.file_offset = offset;
  in.lines_done = lines_done;
  in.line_seen = false;
  in.last_line_blank = false;
  in.at_file_start = false;  // a byte-order mark belongs to the file's start only
}

long free_form_reader::line_number() const { return impl_->lines_done; }
bool free_form_reader::ended_in_blank_lines() const { return impl_->last_line_blank; }

io_error free_form_reader::end_of_file(std::string_view expected) const {
  return io_error(impl_->path + ": end of file after line " + std::to_string(impl_->lines_done) +
                  ", before " + std::string(expected));
}

}  // namespace tjmap
