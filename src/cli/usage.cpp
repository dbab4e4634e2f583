#include "cli/usage.h"

namespace zorvanel {

std::string UsageText(Charset charset) {
  std::string text =
      "Usage:\n"
      "  zorvanel-cli encrypt [-f] [-q] [-p FILE] SOURCE [TARGET]\n"
      "  zorvanel-cli decrypt [-f] [-q] [-p FILE] SOURCE [TARGET]\n"
      "  zorvanel-cli encrypt [-f] [-q] [-p FILE] -t DIR SOURCE...\n"
      "  zorvanel-cli decrypt [-f] [-q] [-p FILE] -t DIR SOURCE...\n"
      "  zorvanel-cli verify  [-q] [-p FILE] SOURCE...\n"
      "  zorvanel-cli --help | --version\n"
      "\n"
      "Encrypts files with a password, or checks and restores encrypted ones.\n"
      "TARGET defaults to SOURCE's folder and name with the prefix \"";
  text += TextOf(Text::EncryptedPrefix, charset);
  text += "\" (encrypt) or \"";
  text += TextOf(Text::DecryptedPrefix, charset);
  text +=
      "\" (decrypt).\n"
      "verify runs every check of decrypt and writes nothing.\n"
      "With -t every SOURCE goes into DIR under that name (DIR is made if missing);\n"
      "a SOURCE folder is walked, its files landing in DIR/<folder name>/ with the\n"
      "same sub-folders. One line per file, then a summary; the first failure's\n"
      "exit code is returned, and the other files are still done.\n"
      "\n"
      "Options:\n"
      "  -f, --force               replace an existing TARGET (or file in DIR)\n"
      "  -t, --target-dir DIR      write every output into DIR\n"
      "  -q, --quiet               no success message and no progress bar\n"
      "  -p, --password-file FILE  the password is the first line of FILE;\n"
      "                            \"-\" reads it from standard input\n"
      "      --remove-source       remove each SOURCE file once its output is written,\n"
      "                            flushed and read back the same (folders stay;\n"
      "                            removing is not shredding)\n"
      "Without -p the password is asked on the terminal (twice for encrypt).\n"
      "\n"
      "Standard streams, one file at a time:\n"
      "  SOURCE -  reads standard input (TARGET must then be given; a typed\n"
      "            password comes from the terminal, never from -p -)\n"
      "  TARGET -  writes standard output, only after the whole content checked\n"
      "            out (never to a terminal; no success line)\n"
      "  A file named - is ./-. In a pipeline, check every exit status\n"
      "  (set -o pipefail). What waits is kept enciphered in $TMPDIR (or /tmp).\n"
      "\n"
      "Exit codes:\n"
      "  0  success\n"
      "  1  usage error or bad input (empty, mismatched, too long or unusable\n"
      "     password, existing TARGET without -f, TARGET is SOURCE or not a\n"
      "     regular file, SOURCE of 2 GB or more)\n"
      "  2  SOURCE missing or unreadable, or (--remove-source) kept: changed,\n"
      "     linked elsewhere or not removable\n"
      "  3  SOURCE is not an encrypted file\n"
      "  4  wrong password\n"
      "  5  content tampered\n"
      "  6  TARGET cannot be created or written, or no room to hold it (nothing\n"
      "     is left behind); with --remove-source, TARGET did not read back the same\n";
  return text;
}

std::string VersionText() { return std::string("zorvanel-cli ") + ZORVANEL_VERSION + "\n"; }

}  // namespace zorvanel
