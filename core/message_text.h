#pragma once

#include <string>

// A file name, or any other text the user gave, as it goes into a message line: control
// characters (a newline above all) are written as \n, \t, \r or \xNN and a backslash as \\, so
// that no name can end the line early or forge a line of its own. Other characters, UTF-8
// included, stay as they are.
std::string EscapeForMessage(const std::string& text);
