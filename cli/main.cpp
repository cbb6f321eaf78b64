// veldrin-scan: the scan, Find and the export, from the command line.
//
// Lists the rows of each file in the export format, the same bytes the
// window's export writes for the same rows, as they are found.

#include <getopt.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "cli/command_file.h"
#include "cli/messages.h"
#include "cli/output_error.h"
#include "cli/row_writer.h"
#include "platform/core/exception.h"
#include "platform/core/file.h"
#include "scanner/scan_engine.h"
#include "scanner/text_encoding.h"

namespace {

const char kUsage[] =
    "Usage: veldrin-scan [OPTION]... [FILE]...\n"
    "Lists the runs of printable ASCII (bytes 0x20 to 0x7E), or of the text that -e\n"
    "names, in each FILE, one line per run: the offset in hexadecimal (\"...\" after\n"
    "it when the run filled a whole piece of 4096 characters), a tab, the text,\n"
    "CR LF. With no FILE, or when FILE is -, reads standard input.\n"
    "\n"
    "  -n, --min-length=MIN   list runs of at least MIN characters (default 10)\n"
    "  -e, --encoding=E       read characters as E: s 7-bit bytes (the default),\n"
    "                         S 8-bit bytes (0x80 to 0xFF too), l 16-bit\n"
    "                         little-endian, b 16-bit big-endian (of 16-bit\n"
    "                         characters, the low byte is written)\n"
    "      --find=TEXT        list only the rows whose text contains TEXT, in any\n"
    "                         letter case\n"
    "  -o, --output=FILE      write to FILE (created or replaced) instead of\n"
    "                         standard output\n"
    "  -f, --print-file-name  start each line with the file's name and a tab\n"
    "                         (the default with several FILEs)\n"
    "  -j, --threads=N        scan with N threads (default: one per processor)\n"
    "      --help             show this help and exit\n"
    "      --version          show the version and exit\n"
    "\n"
    "Exit status: 0 when every FILE was scanned, 1 when any could not be read,\n"
    "2 for a usage error.\n";

enum LongOnly { kOptFind = 256, kOptHelp, kOptVersion };

struct Options {
  ScanOptions scan;
  const char* pszOutput = nullptr;
  const char* pszFind = nullptr;
  bool bPrintFileName = false;
  std::vector<const char*> files;  // nullptr for standard input
};

void Report(const char* pszFile, const CString& strReason) {
  PrintMessage(std::string(pszFile) + ": " + std::string(strReason.View()));
}

int Usage(const std::string& strProblem) {
  PrintMessage(strProblem);
  std::fputs("Try 'veldrin-scan --help' for more information.\n", stderr);
  return 2;
}

// Writes text to standard output for --help and --version; a failed write
// is an error like any other: exit 1, with a message.
int Show(const char* pszText) {
  CCommandFile output(CCommandFile::Side::output, nullptr);
  try {
    output.Open(nullptr);
    output.File().Write(pszText, static_cast<UINT>(std::strlen(pszText)));
    output.File().Close();
    return 0;
  } catch (...) {
    Report(output.Name(), COutputError::Current().Text());
    return 1;
  }
}

std::optional<int> ParseInt(const char* psz) {
  char* pEnd;
  errno = 0;
  long n = std::strtol(psz, &pEnd, 10);
  if (*psz == '\0' || *pEnd != '\0' || errno != 0 || n > INT_MAX || n < INT_MIN) return std::nullopt;
  return static_cast<int>(n);
}

// Reads the command line into *pOptions; answers an exit status to end
// with at once, or nothing to go on.
std::optional<int> ParseCommandLine(int argc, char** argv, Options* pOptions) {
  static const option kLong[] = {
      {"min-length", required_argument, nullptr, 'n'},
      {"encoding", required_argument, nullptr, 'e'},
      {"find", required_argument, nullptr, kOptFind},
      {"output", required_argument, nullptr, 'o'},
      {"print-file-name", no_argument, nullptr, 'f'},
      {"threads", required_argument, nullptr, 'j'},
      {"help", no_argument, nullptr, kOptHelp},
      {"version", no_argument, nullptr, kOptVersion},
      {nullptr, 0, nullptr, 0},
  };
  opterr = 0;
  int c;
  while ((c = getopt_long(argc, argv, ":n:e:o:fj:", kLong, nullptr)) != -1) {
    switch (c) {
      case 'n': {
        std::optional<int> n = ParseInt(optarg);
        if (!n) return Usage(std::string("invalid minimum length: '") + optarg + "'");
        pOptions->scan.nMinTextLength = *n;
        break;
      }
      case 'e': {
        std::optional<TextEncoding> encoding = optarg[0] && !optarg[1] ? EncodingFromLetter(optarg[0]) : std::nullopt;
        if (!encoding) return Usage(std::string("invalid encoding: '") + optarg + "' (s, S, l or b)");
        pOptions->scan.encoding = *encoding;
        break;
      }
      case 'j': {
        std::optional<int> n = ParseInt(optarg);
        if (!n || *n < 1) return Usage(std::string("invalid number of threads: '") + optarg + "'");
        pOptions->scan.nThreads = *n;
        break;
      }
      case 'o': pOptions->pszOutput = optarg; break;
      case 'f': pOptions->bPrintFileName = true; break;
      case kOptFind: pOptions->pszFind = optarg; break;
      case kOptHelp: return Show(kUsage);
      case kOptVersion: return Show("veldrin-scan " VELDRIN_VERSION "\n");
      case ':':
        if (optopt > 0 && optopt < 256) return Usage(std::string("option requires an argument -- '") + char(optopt) + "'");
        return Usage(std::string("option '") + argv[optind - 1] + "' requires an argument");
      default:
        if (optopt > 0 && optopt < 256) return Usage(std::string("invalid option -- '") + char(optopt) + "'");
        return Usage(std::string("invalid option '") + argv[optind - 1] + "'");
    }
  }
  for (int i = optind; i < argc; ++i) pOptions->files.push_back(std::strcmp(argv[i], "-") == 0 ? nullptr : argv[i]);
  if (pOptions->files.empty()) pOptions->files.push_back(nullptr);
  if (pOptions->files.size() > 1) pOptions->bPrintFileName = true;
  return std::nullopt;
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// The name of the input that is the output, if any: writing it while it is
// read would empty it, or grow it for ever. Each input is looked at as its
// open will find it.
const char* InputThatIsOutput(const Options& options, CCommandFile& output) {
  struct stat out;
  if (::fstat(output.File().GetDescriptor(), &out) != 0 || !S_ISREG(out.st_mode)) return nullptr;
  for (const char* pszPath : options.files) {
    const CCommandFile input(CCommandFile::Side::input, pszPath);
    struct stat in;
    if (input.Stat(&in) && SameFile(in, out)) return input.Name();
  }
  return nullptr;
}

// Scans one input into output. Answers false when it could not be read;
// an error of the output is thrown (COutputError), to end the run.
bool ScanOne(const char* pszPath, const Options& options, const CTextMatcher* pMatcher, CFile& output) {
  CCommandFile input(CCommandFile::Side::input, pszPath);
  CFileException error;
  if (!input.Open(&error)) {
    Report(input.Name(), error.GetSystemErrorMessage());
    return false;
  }
  const std::string strPrefix = options.bPrintFileName ? std::string(input.Name()) + '\t' : std::string();
  // Rows found in what a stream has given so far go out before the scan
  // waits for more; on a terminal, as they are found.
  const CRowWriter::Flush flush = ::isatty(output.GetDescriptor()) ? CRowWriter::Flush::eachLine
                                  : input.File().IsStream()        ? CRowWriter::Flush::eachBatch
                                                                   : CRowWriter::Flush::whenFull;
  CRowWriter writer(output, options.bPrintFileName ? strPrefix.c_str() : nullptr, pMatcher, flush);
  try {
    ScanRows(input.File(), options.scan, writer);
    input.File().Close();
  } catch (const CException& e) {
    // The input's, memory exhaustion included (ScanRows throws it as
    // CMemoryException).
    Report(input.Name(), e.GetSystemErrorMessage());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (std::optional<int> nExit = ParseCommandLine(argc, argv, &options)) return *nExit;
  std::optional<CTextMatcher> matcher;
  if (options.pszFind) {
    CString strFind(options.pszFind);
    matcher = MakeFindMatcher(strFind);
  }

  CCommandFile output(CCommandFile::Side::output, options.pszOutput);
  try {
    CFileException error;
    if (!output.Open(&error)) {
      Report(output.Name(), error.GetSystemErrorMessage());
      return 1;
    }
    if (const char* pszInput = InputThatIsOutput(options, output)) {
      Report(pszInput, "input file is also the output file");
      return 2;
    }
    output.Empty();  // only now that it is known to be none of the inputs
    bool bAllRead = true;
    for (const char* pszPath : options.files) {
      bAllRead &= ScanOne(pszPath, options, matcher ? &*matcher : nullptr, output.File());
    }
    output.File().Close();
    return bAllRead ? 0 : 1;
  } catch (...) {
    // All that fails here is the output: the writer marks its errors as
    // such, and the rest are the steps above on the output.
    const COutputError error = COutputError::Current();
    // A reader that went away wants no more, and no complaint.
    if (error.ReaderGone()) return 128 + SIGPIPE;
    Report(output.Name(), error.Text());
  }
  return 1;
}
