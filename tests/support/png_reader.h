#pragma once

// Reads PNG files (mirk's, and those other programs write) as 8-bit RGB whatever their format.

#include <string>
#include <vector>

struct Picture {
  bool palette = false;  // the file is a palette PNG without transparency
  bool opaque = false;   // every pixel's alpha, if the file has any, is full
  int width = 0;
  int height = 0;
  std::vector<unsigned char> pixels;  // RGB, rows from the top; empty when unreadable
};

Picture ReadPng(const std::string& path);
