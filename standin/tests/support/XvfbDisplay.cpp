/*
 * Starts a virtual X server on a display number of its own choosing and takes screenshots of its
 * root window. Start learns the number through a pipe and keeps it as the display name; Capture
 * needs that name, runs xwd against it, and decodes the dump file into rows of RGB. The server
 * lives until the object is destroyed.
 */
#include "support/XvfbDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

extern char** environ;

namespace uitest {

namespace {

// Each byte is widened before shifting, since a byte of 128 or more shifted by 24 would not fit a
// signed int.
uint32_t Big32(const uint8_t* p) { return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3]; }

// Counts the zero bits below a mask: 0xff00 gives 8. The test for zero keeps an empty mask from
// looping for ever.
int ShiftOf(uint32_t mask) {
  int s = 0;
  while (mask && !(mask & 1)) {
    mask >>= 1;
    ++s;
  }
  return s;
}

}  // namespace

XvfbDisplay::~XvfbDisplay() {
  // No server was started, or the spawn failed; kill must not be called with -1.
  if (m_pid <= 0) return;
  kill(m_pid, SIGTERM);
  int status = 0;
  waitpid(m_pid, &status, 0);
}

bool XvfbDisplay::Start(int width, int height, std::string* error) {
  int fds[2];
  if (pipe(fds) != 0) {
    *error = std::string("pipe: ") + std::strerror(errno);
    return false;
  }
  // The child inherits the write end under the same number, so the number can be passed as an
  // argument.
  const std::string fd = std::to_string(fds[1]);
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  std::vector<std::string> args = {"Xvfb", "-displayfd", fd, "-screen", "0", screen, "-nolisten", "tcp", "-noreset"};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);  // its start-up chatter
  const int rc = posix_spawnp(&m_pid, "Xvfb", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's copy must go, or the read below would never see end of file when the server dies
  // early.
  close(fds[1]);
  if (rc != 0) {
    m_pid = -1;
    close(fds[0]);
    *error = std::string("cannot run Xvfb: ") + std::strerror(rc);
    return false;
  }
  std::string number;
  pollfd p{fds[0], POLLIN, 0};
  // The number may come in pieces, so reading goes on to the newline. Each wait lasts at most 10
  // s.
  while (number.find('\n') == std::string::npos && poll(&p, 1, 10000) > 0) {
    char buf[32];
    const ssize_t n = read(fds[0], buf, sizeof buf);
    if (n <= 0) break;
    number.append(buf, static_cast<size_t>(n));
  }
  close(fds[0]);
  // The process may still be running here; its id is kept so that the destructor stops it.
  if (number.find('\n') == std::string::npos) {
    *error = "Xvfb gave no display number";
    return false;
  }
  // The text "99" and a newline becomes ":99".
  m_name = ":" + number.substr(0, number.find('\n'));
  return true;
}

bool XvfbDisplay::Capture(Screenshot* out, std::string* error) const {
  // The process id and display number in the name keep test processes running side by side from
  // sharing a file.
  const auto path = std::filesystem::temp_directory_path() /
                    ("standin-xwd-" + std::to_string(getpid()) + "-" + m_name.substr(1) + ".xwd");
  std::vector<std::string> args = {"xwd", "-root", "-silent", "-display", m_name, "-out", path.string()};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (const int rc = posix_spawnp(&pid, "xwd", nullptr, nullptr, argv.data(), environ); rc != 0) {
    *error = std::string("cannot run xwd: ") + std::strerror(rc);
    return false;
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // Opened at the end so that tellg gives the size. A file that cannot be opened leaves data
  // empty, which the size check below turns into a failure.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  std::vector<uint8_t> data(in ? static_cast<size_t>(in.tellg()) : 0);
  in.seekg(0);
  in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size()));
  in.close();
  std::filesystem::remove(path);
  // 100 bytes are the 25 header fields of 4 bytes each, so every field read below is within the
  // data.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || data.size() < 100) {
    *error = "xwd failed";
    return false;
  }
  // The file header: 25 big-endian 32-bit fields, then the window name, the colour map and the pixels.
  auto field = [&](int i) { return Big32(data.data() + 4 * i); };
  const uint32_t headerSize = field(0), format = field(2), width = field(4), height = field(5);
  const uint32_t byteOrder = field(7), bitsPerPixel = field(11), bytesPerLine = field(12);
  const uint32_t masks[3] = {field(14), field(15), field(16)};
  const uint32_t colours = field(19);
  // The header size already counts the window name. Each colour map entry takes 12 bytes, so 256
  // entries put the pixels 3072 bytes after the header.
  const size_t pixels = headerSize + size_t{colours} * 12;
  const uint32_t bytesPerPixel = bitsPerPixel / 8;
  if (format != 2 || (bitsPerPixel != 24 && bitsPerPixel != 32) || data.size() < pixels + size_t{bytesPerLine} * height) {
    *error = "unexpected xwd image (format " + std::to_string(format) + ", " + std::to_string(bitsPerPixel) + " bpp)";
    return false;
  }
  out->width = static_cast<int>(width);
  out->height = static_cast<int>(height);
  out->rgb.resize(size_t{width} * height);
  const int shifts[3] = {ShiftOf(masks[0]), ShiftOf(masks[1]), ShiftOf(masks[2])};
  for (uint32_t y = 0; y < height; ++y) {
    // Rows are stepped by the stored line length, which may include padding beyond the pixels.
    const uint8_t* p = data.data() + pixels + size_t{y} * bytesPerLine;
    auto* rgb = out->rgb.data() + size_t{y} * width;
    for (uint32_t x = 0; x < width; ++x, p += bytesPerPixel) {
      uint32_t v = 0;
      for (uint32_t b = 0; b < bytesPerPixel; ++b) {
        // Byte order 0 means least significant first: bytes 33 22 11 00 (hex) make 0x00112233, and
        // a red mask of 0xff0000 with shift 16 then gives 0x11.
        v |= uint32_t{p[b]} << (8 * (byteOrder == 0 ? b : bytesPerPixel - 1 - b));
      }
      for (int c = 0; c < 3; ++c) rgb[x][c] = static_cast<uint8_t>((v & masks[c]) >> shifts[c]);
    }
  }
  return true;
}

}  // namespace uitest
