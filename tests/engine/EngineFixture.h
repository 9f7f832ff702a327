#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "engine/CommonGraphics.h"

// One engine for all tests of a suite (its art is drawn once per process anyway).
class EngineTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { engine = std::make_unique<TdmCommonGraphics>(); }
  static void TearDownTestSuite() { engine.reset(); }
  static inline std::unique_ptr<TdmCommonGraphics> engine;
};
