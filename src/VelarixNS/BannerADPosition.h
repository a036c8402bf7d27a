#pragma once

namespace VelarixNS {

// Where the plugin places the banner; the value is sent as it is.
enum class BannerADPosition : int { bottomCenter = 1, topCenter = 2 };

} // namespace VelarixNS
