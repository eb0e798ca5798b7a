#pragma once
// The JSON object model with its text reader and writer (namespace VelPlugin::Data::Json).
#include "framework/json/json_base.hpp"
#include "framework/json/json_reader.hpp"
#include "framework/json/json_token.hpp"
#include "framework/json/json_writer.hpp"
