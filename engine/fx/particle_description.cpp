#include "engine/fx/particle_description.h"

#include <pugixml.hpp>

#include <cerrno>
#include <cstdlib>
#include <functional>
#include <map>

#include "engine/platform/files.h"
#include "engine/platform/log.h"

namespace engine {

namespace {

// Thrown inside the parser only, to leave it with a message.
struct Refused {
  std::string reason;
};

float number(const pugi::xml_node& value, const std::string& key) {
  const std::string kind = value.name();
  if (kind != "real" && kind != "integer")
    throw Refused{"\"" + key + "\" needs a number, not <" + kind + ">"};
  const std::string text = value.text().get();
  char* end = nullptr;
  errno = 0;
  const float parsed = std::strtof(text.c_str(), &end);
  while (end && (*end == ' ' || *end == '\n' || *end == '\t' || *end == '\r')) ++end;
  if (text.empty() || errno == ERANGE || !end || *end != '\0') {
    throw Refused{"\"" + key + "\" has the unreadable number \"" + text + "\""};
  }
  return parsed;
}

int integer(const pugi::xml_node& value, const std::string& key) {
  if (std::string(value.name()) != "integer") throw Refused{"\"" + key + "\" needs an <integer>"};
  const float parsed = number(value, key);
  if (parsed != static_cast<float>(static_cast<long>(parsed)))
    throw Refused{"\"" + key + "\" is not a whole number"};
  return static_cast<int>(parsed);
}

std::string text(const pugi::xml_node& value, const std::string& key) {
  if (std::string(value.name()) != "string") throw Refused{"\"" + key + "\" needs a <string>"};
  return value.text().get();
}

std::array<float, 4> colour(const pugi::xml_node& value, const std::string& key) {
  if (std::string(value.name()) != "array") throw Refused{"\"" + key + "\" needs an <array> of four numbers"};
  std::array<float, 4> rgba{};
  std::size_t count = 0;
  for (const pugi::xml_node& element : value.children()) {
    if (element.type() != pugi::node_element) continue;
    if (count == 4) throw Refused{"\"" + key + "\" has more than four numbers"};
    rgba[count++] = number(element, key);
  }
  if (count != 4) throw Refused{"\"" + key + "\" has fewer than four numbers"};
  return rgba;
}

using Setter = std::function<void(ParticleDescription&, const pugi::xml_node&, const std::string&)>;

Setter real(float ParticleDescription::*field) {
  return [field](ParticleDescription& d, const pugi::xml_node& v, const std::string& k) {
    d.*field = number(v, k);
  };
}

Setter base(ParticleDescription::Varied ParticleDescription::*field) {
  return [field](ParticleDescription& d, const pugi::xml_node& v, const std::string& k) {
    (d.*field).base = number(v, k);
  };
}

Setter variance(ParticleDescription::Varied ParticleDescription::*field) {
  return [field](ParticleDescription& d, const pugi::xml_node& v, const std::string& k) {
    (d.*field).variance = number(v, k);
  };
}

Setter colourBase(ParticleDescription::VariedColor ParticleDescription::*field) {
  return [field](ParticleDescription& d, const pugi::xml_node& v, const std::string& k) {
    (d.*field).base = colour(v, k);
  };
}

Setter colourVariance(ParticleDescription::VariedColor ParticleDescription::*field) {
  return [field](ParticleDescription& d, const pugi::xml_node& v, const std::string& k) {
    (d.*field).variance = colour(v, k);
  };
}

const std::map<std::string, Setter>& setters() {
  using D = ParticleDescription;
  static const std::map<std::string, Setter> table = {
      {"texture", [](D& d, const pugi::xml_node& v, const std::string& k) { d.texture = text(v, k); }},
      {"particleCount",
       [](D& d, const pugi::xml_node& v, const std::string& k) { d.particleCount = integer(v, k); }},
      {"duration", real(&D::duration)},
      {"emissionRate", real(&D::emissionRate)},
      {"life", base(&D::life)},
      {"lifeVariance", variance(&D::life)},
      {"angle", base(&D::angle)},
      {"angleVariance", variance(&D::angle)},
      {"speed", base(&D::speed)},
      {"speedVariance", variance(&D::speed)},
      {"gravityX", real(&D::gravityX)},
      {"gravityY", real(&D::gravityY)},
      {"radialAcceleration", base(&D::radialAcceleration)},
      {"radialAccelerationVariance", variance(&D::radialAcceleration)},
      {"tangentialAcceleration", base(&D::tangentialAcceleration)},
      {"tangentialAccelerationVariance", variance(&D::tangentialAcceleration)},
      {"startSize", base(&D::startSize)},
      {"startSizeVariance", variance(&D::startSize)},
      {"endSize", base(&D::endSize)},
      {"endSizeVariance", variance(&D::endSize)},
      {"startColor", colourBase(&D::startColor)},
      {"startColorVariance", colourVariance(&D::startColor)},
      {"endColor", colourBase(&D::endColor)},
      {"endColorVariance", colourVariance(&D::endColor)},
      {"startSpin", base(&D::startSpin)},
      {"startSpinVariance", variance(&D::startSpin)},
      {"endSpin", base(&D::endSpin)},
      {"endSpinVariance", variance(&D::endSpin)},
      {"positionVarianceX", real(&D::positionVarianceX)},
      {"positionVarianceY", real(&D::positionVarianceY)},
      {"blending",
       [](D& d, const pugi::xml_node& v, const std::string& k) {
         const std::string mode = text(v, k);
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

ParticleDescription parse(const std::string& xml) {
  pugi::xml_document document;
  const pugi::xml_parse_result parsed = document.load_string(xml.c_str());
  if (!parsed) throw Refused{std::string("not well-formed XML: ") + parsed.description()};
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
    if (!value || std::string(value.name()) == "key") throw Refused{"\"" + name + "\" has no value"};
    if (const auto setter = setters().find(name); setter != setters().end())
      setter->second(description, value, name);
    emissionRateGiven = emissionRateGiven || name == "emissionRate";
    key = value;
  }

  if (description.texture.empty()) throw Refused{"no \"texture\""};
  if (description.particleCount < 0) throw Refused{"\"particleCount\" is negative"};
  if (description.life.base <= 0) throw Refused{"\"life\" must be above 0"};
  if (description.duration < 0 && description.duration != -1)
    throw Refused{"\"duration\" must be -1 or at least 0"};
  if (!emissionRateGiven) description.emissionRate = description.particleCount / description.life.base;
  if (description.emissionRate < 0) throw Refused{"\"emissionRate\" is negative"};
  return description;
}

}  // namespace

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
