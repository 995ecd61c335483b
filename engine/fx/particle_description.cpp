/*
 * Turns an XML property list into a ParticleDescription or refuses it with a reason. parse takes
 * the dictionary's elements as key and value pairs and looks each key up in a table of setters,
 * which check the value's type and range and store it in a field. The helpers give up by throwing
 * Refused, which parseParticleDescription turns into an empty result and a message. Keys that are
 * absent keep the struct's defaults, and rules that concern several fields are checked after the
 * walk.
 */
#include "engine/fx/particle_description.h"

#include <pugixml.hpp>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>

#include "engine/platform/files.h"
#include "engine/platform/log.h"

namespace engine {

namespace {

// Thrown inside the parser only, to leave it with a message.
struct Refused {
  // Reaches the caller as the error text, so it has to make sense on its own.
  std::string reason;
};

// Every number has a range, wide enough for any effect that fits on a screen
// and narrow enough that a damaged file can neither overflow a conversion nor
// make the simulation run away with memory or time.
struct Range {
  // Both ends are allowed values.
  double lowest, highest;
};
constexpr Range kCoordinates{-1e5, 1e5};
constexpr Range kAccelerations{-1e6, 1e6};
constexpr Range kDegrees{-36000, 36000};
// Negative seconds pass here because variances and the duration of -1 share this range; parse
// applies the tighter rules for life and duration afterwards.
constexpr Range kSeconds{-3600, 3600};
constexpr Range kSizes{-1e4, 1e4};
constexpr Range kColourBase{0, 1};
constexpr Range kColourVariance{-1, 1};
constexpr Range kParticleCounts{0, ParticleDescription::kMaxParticleCount};
constexpr Range kEmissionRates{0, 1e5};

std::string shown(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// Accepts both number elements, converts the whole text and then applies the range. The key serves
// only to name the culprit in the message.
double number(const pugi::xml_node& value, const std::string& key, Range range) {
  const std::string kind = value.name();
  if (kind != "real" && kind != "integer")
    throw Refused{"\"" + key + "\" needs a number, not <" + kind + ">"};
  const std::string text = value.text().get();
  char* end = nullptr;
  // strtod sets errno on overflow but never clears it, so a value left by an earlier call would
  // make a good number look bad.
  errno = 0;
  const double parsed = std::strtod(text.c_str(), &end);
  while (end && (*end == ' ' || *end == '\n' || *end == '\t' || *end == '\r')) ++end;
  // Empty text needs its own test, since strtod would leave end on the terminator and return 0.
  // "12 px" fails because end stops at the p. strtod also accepts "inf" and "nan", and a NaN would
  // slip through the range test below, where both comparisons are false.
  if (text.empty() || errno == ERANGE || !end || *end != '\0' || !std::isfinite(parsed)) {
    // The excerpt is cut to 32 characters so that a damaged file cannot flood the log line.
    throw Refused{"\"" + key + "\" has the unreadable number \"" + text.substr(0, 32) + "\""};
  }
  if (parsed < range.lowest || parsed > range.highest)
    throw Refused{"\"" + key + "\" is " + shown(parsed) + ", outside " + shown(range.lowest) + " to " +
                  shown(range.highest)};
  return parsed;
}

float real(const pugi::xml_node& value, const std::string& key, Range range) {
  return static_cast<float>(number(value, key, range));
}

int integer(const pugi::xml_node& value, const std::string& key, Range range) {
  // Stricter than number: a <real> is refused even when it holds a whole value such as 5.0.
  if (std::string(value.name()) != "integer") throw Refused{"\"" + key + "\" needs an <integer>"};
  const double parsed = number(value, key, range);
  // Catches text such as 2.5 inside an <integer>. The cast that follows cannot overflow, because
  // the range check has already bounded the value.
  if (parsed != std::floor(parsed)) throw Refused{"\"" + key + "\" is not a whole number"};
  return static_cast<int>(parsed);
}

std::string text(const pugi::xml_node& value, const std::string& key) {
  if (std::string(value.name()) != "string") throw Refused{"\"" + key + "\" needs a <string>"};
  return value.text().get();
}

std::array<float, 4> colour(const pugi::xml_node& value, const std::string& key, Range range) {
  if (std::string(value.name()) != "array") throw Refused{"\"" + key + "\" needs an <array> of four numbers"};
  std::array<float, 4> rgba{};
  std::size_t count = 0;
  for (const pugi::xml_node& element : value.children()) {
    if (element.type() != pugi::node_element) continue;
    // Tested before the write, so a fifth number never lands past the end of the array.
    if (count == 4) throw Refused{"\"" + key + "\" has more than four numbers"};
    rgba[count++] = real(element, key, range);
  }
  if (count != 4) throw Refused{"\"" + key + "\" has fewer than four numbers"};
  return rgba;
}

using Setter = std::function<void(ParticleDescription&, const pugi::xml_node&, const std::string&)>;

// Builds a setter for a plain float field. The member pointer says which field to fill, and the
// call inside has three arguments, so it selects the parsing overload above.
Setter real(float ParticleDescription::*field, Range range) {
  return [field, range](ParticleDescription& d, const pugi::xml_node& v, const std::string& k) {
    d.*field = real(v, k, range);
  };
}

// base and variance fill the two halves of the same Varied, so a file may give "angle" without
// "angleVariance" or the reverse; the half not given keeps its default.
Setter base(ParticleDescription::Varied ParticleDescription::*field, Range range) {
  return [field, range](ParticleDescription& d, const pugi::xml_node& v, const std::string& k) {
    (d.*field).base = real(v, k, range);
  };
}

Setter variance(ParticleDescription::Varied ParticleDescription::*field, Range range) {
  return [field, range](ParticleDescription& d, const pugi::xml_node& v, const std::string& k) {
    (d.*field).variance = real(v, k, range);
  };
}

Setter colourBase(ParticleDescription::VariedColor ParticleDescription::*field) {
  return [field](ParticleDescription& d, const pugi::xml_node& v, const std::string& k) {
    (d.*field).base = colour(v, k, kColourBase);
  };
}

Setter colourVariance(ParticleDescription::VariedColor ParticleDescription::*field) {
  return [field](ParticleDescription& d, const pugi::xml_node& v, const std::string& k) {
    (d.*field).variance = colour(v, k, kColourVariance);
  };
}

const std::map<std::string, Setter>& setters() {
  using D = ParticleDescription;
  // Built once, on the first call, and shared by later parses. A new key needs only an entry here,
  // with the range that fits its unit.
  static const std::map<std::string, Setter> table = {
      {"texture", [](D& d, const pugi::xml_node& v, const std::string& k) { d.texture = text(v, k); }},
      {"particleCount", [](D& d, const pugi::xml_node& v,
                           const std::string& k) { d.particleCount = integer(v, k, kParticleCounts); }},
      {"duration", real(&D::duration, kSeconds)},
      {"emissionRate", real(&D::emissionRate, kEmissionRates)},
      {"life", base(&D::life, kSeconds)},
      {"lifeVariance", variance(&D::life, kSeconds)},
      {"angle", base(&D::angle, kDegrees)},
      {"angleVariance", variance(&D::angle, kDegrees)},
      {"speed", base(&D::speed, kCoordinates)},
      {"speedVariance", variance(&D::speed, kCoordinates)},
      {"gravityX", real(&D::gravityX, kAccelerations)},
      {"gravityY", real(&D::gravityY, kAccelerations)},
      {"radialAcceleration", base(&D::radialAcceleration, kAccelerations)},
      {"radialAccelerationVariance", variance(&D::radialAcceleration, kAccelerations)},
      {"tangentialAcceleration", base(&D::tangentialAcceleration, kAccelerations)},
      {"tangentialAccelerationVariance", variance(&D::tangentialAcceleration, kAccelerations)},
      {"startSize", base(&D::startSize, kSizes)},
      {"startSizeVariance", variance(&D::startSize, kSizes)},
      {"endSize", base(&D::endSize, kSizes)},
      {"endSizeVariance", variance(&D::endSize, kSizes)},
      {"startColor", colourBase(&D::startColor)},
      {"startColorVariance", colourVariance(&D::startColor)},
      {"endColor", colourBase(&D::endColor)},
      {"endColorVariance", colourVariance(&D::endColor)},
      {"startSpin", base(&D::startSpin, kDegrees)},
      {"startSpinVariance", variance(&D::startSpin, kDegrees)},
      {"endSpin", base(&D::endSpin, kDegrees)},
      {"endSpinVariance", variance(&D::endSpin, kDegrees)},
      {"positionVarianceX", real(&D::positionVarianceX, kCoordinates)},
      {"positionVarianceY", real(&D::positionVarianceY, kCoordinates)},
      {"blending",
       [](D& d, const pugi::xml_node& v, const std::string& k) {
         const std::string mode = text(v, k);
         // The match is exact, so "Alpha" is refused.
         if (mode == "alpha") {
           d.blending = D::Blending::Alpha;
         } else if (mode == "additive") {
           d.blending = D::Blending::Additive;
         } else {
           throw Refused{"\"blending\" must be \"alpha\" or \"additive\", not \"" + mode + "\""};
         }
       }},
  };
  return table;
}

// Returns a complete description or throws Refused; a half-filled one never leaves this function.
ParticleDescription parse(const std::string& xml) {
  pugi::xml_document document;
  const pugi::xml_parse_result parsed = document.load_string(xml.c_str());
  if (!parsed) throw Refused{std::string("not well-formed XML: ") + parsed.description()};
  // child on an empty node gives another empty node, so a missing <plist> and a missing <dict> are
  // both caught by the one test below.
  const pugi::xml_node dict = document.child("plist").child("dict");
  if (!dict) throw Refused{"no <plist><dict> at the top"};

  ParticleDescription description;
  bool emissionRateGiven = false;
  for (pugi::xml_node key = dict.first_child(); key; key = key.next_sibling()) {
    if (key.type() != pugi::node_element) continue;
    if (std::string(key.name()) != "key")
      throw Refused{std::string("<") + key.name() + "> where a <key> belongs"};
    const std::string name = key.text().get();
    pugi::xml_node value = key.next_sibling();
    while (value && value.type() != pugi::node_element) value = value.next_sibling();
    // Another <key> in this place means the value was left out. Taking it as the value would shift
    // every pair after it.
    if (!value || std::string(value.name()) == "key") throw Refused{"\"" + name + "\" has no value"};
    // Unknown keys are passed over together with their value, whatever its type. A repeated key
    // overwrites the earlier value.
    if (const auto setter = setters().find(name); setter != setters().end())
      setter->second(description, value, name);
    // The field alone cannot tell, because 0 is both its default and a rate a file may give.
    emissionRateGiven = emissionRateGiven || name == "emissionRate";
    // Moves on to the value, so the loop's own step lands on the next key.
    key = value;
  }

  if (description.texture.empty()) throw Refused{"no \"texture\""};
  // Must come before the division by life below.
  if (description.life.base <= 0) throw Refused{"\"life\" must be above 0"};
  // -1 is also the default and means emission without end: the simulation stops by itself only for
  // durations of 0 or more.
  if (description.duration < 0 && description.duration != -1)
    throw Refused{"\"duration\" must be -1 or at least 0"};
  // This rate keeps about particleCount particles alive: 100 particles living 2 seconds need 50
  // births a second.
  if (!emissionRateGiven) description.emissionRate = description.particleCount / description.life.base;
  // Only the derived rate can fail here, since a given one has passed its range. 10000 particles
  // living 0.05 seconds would need 200000 a second.
  if (description.emissionRate > kEmissionRates.highest)
    throw Refused{"\"emissionRate\" (particleCount / life) is above " + shown(kEmissionRates.highest)};
  return description;
}

}  // namespace

// error may be null, and it is left untouched on success. Exceptions other than Refused pass
// through to the caller.
std::optional<ParticleDescription> parseParticleDescription(const std::string& xml, std::string* error) {
  try {
    return parse(xml);
  } catch (const Refused& refused) {
    if (error) *error = refused.reason;
    return std::nullopt;
  }
}

std::optional<ParticleDescription> loadParticleDescription(const std::string& name) {
  const std::string path = Files::instance().fullPath(name);
  if (path.empty()) {
    log("particles: description \"%s\" not found", name.c_str());
    return std::nullopt;
  }
  std::string error;
  auto description = parseParticleDescription(Files::instance().readText(path), &error);
  if (!description) log("particles: description \"%s\" refused: %s", name.c_str(), error.c_str());
  return description;
}

}  // namespace engine
