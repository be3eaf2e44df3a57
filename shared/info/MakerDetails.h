#pragma once

// The maker of the suite, as both informational windows name it.
namespace maker {

inline constexpr char kNotice[] = "(c) 1996-1997 Quillmere Media, Inc.";
inline constexpr char kCompanyName[] = "Quillmere Media, Inc.";
inline constexpr char kStreetAddress[] = "1200 Lantern Row, Suite 555";
inline constexpr char kCityStatePostcode[] = "Lumenton, OR 97555";
inline constexpr char kOrderPhone[] = "1-800-555-0199";
inline constexpr char kInformationPhone[] = "(541) 555-0123";
inline constexpr char kFax[] = "(541) 555-0187";
inline constexpr char kWebAddress[] = "http://www.quillmere.example";
inline constexpr char kForumKeyword[] = "QUILLMERE";

} // namespace maker
