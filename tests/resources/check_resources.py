#!/usr/bin/python3
"""Checks the resources of the built Brimwell.exe: the executable's icon,
the window's icon, the version record and the manifest, value by value.

Usage: check_resources.py EXE MANIFEST [--preview PNG]
MANIFEST is the source file that must be embedded unchanged. With
--preview, also renders the icon images side by side into PNG, magnified,
for a person to look at.
"""

import struct
import sys
import unittest
import xml.etree.ElementTree as ET

import pefile

RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 3, 14, 16, 24
NEUTRAL, CHINESE_PRC = 0x0000, 0x0804
EXE_ICON, WINDOW_ICON = 1, 2

# The executable's icon: (size, bits per pixel, image id), in group order.
EXE_IMAGES = [(48, 8, 1), (32, 8, 2), (16, 8, 3), (48, 32, 4), (32, 32, 5), (16, 32, 6)]
WINDOW_IMAGE = (24, 24, 7)

exe_path = manifest_path = None


def load_resources(path):
    """{(type, id): {language: bytes}} of every resource in the file."""
    pe = pefile.PE(path)
    found = {}
    for kind in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        for item in kind.directory.entries:
            for lang in item.directory.entries:
                data = pe.get_data(lang.data.struct.OffsetToData, lang.data.struct.Size)
                found.setdefault((kind.id, item.id), {})[lang.id] = data
    return pe, found


def group_entries(data):
    """The GRPICONDIR of an icon group: (width, height, colours, planes,
    bits, bytes, id) per image."""
    reserved, kind, count = struct.unpack_from("<HHH", data)
    assert (reserved, kind, len(data)) == (0, 1, 6 + 14 * count), "malformed icon group"
    entries = []
    for i in range(count):
        w, h, colours, _, planes, bits, size, image_id = struct.unpack_from("<BBBBHHIH", data, 6 + 14 * i)
        entries.append((w, h, colours, planes, bits, size, image_id))
    return entries


class Bitmap:
    """One icon image: a BITMAPINFOHEADER, its palette, colour rows and AND mask."""

    def __init__(self, data):
        (self.header_size, self.width, self.height, self.planes, self.bits, self.compression, _, _, _,
         self.colours_used, _) = struct.unpack_from("<IiiHHIIiiII", data)
        size, bits = self.width, self.bits
        self.palette_entries = (self.colours_used or 1 << bits) if bits <= 8 else 0
        offset = self.header_size
        self.palette = [struct.unpack_from("<BBBx", data, offset + 4 * i)[::-1] for i in range(self.palette_entries)]
        offset += 4 * self.palette_entries
        stride = (size * bits + 31) // 32 * 4
        mask_stride = (size + 31) // 32 * 4
        self.expected_length = offset + size * (stride + mask_stride)
        self.length = len(data)
        self.colours, self.transparent = [], []  # top-down, row by row
        for y in reversed(range(size)):
            row = data[offset + y * stride:]
            mask = data[offset + size * stride + y * mask_stride:]
            for x in range(size):
                self.transparent.append(bool(mask[x // 8] & (0x80 >> (x % 8))))
                if bits == 8:
                    self.colours.append(self.palette[row[x]] + (255,))
                elif bits == 24:
                    self.colours.append(tuple(row[3 * x:3 * x + 3][::-1]) + (255,))
                else:
                    b, g, r, a = row[4 * x:4 * x + 4]
                    self.colours.append((r, g, b, a))
        self.indices = [data[offset + y * stride + x] for y in reversed(range(size)) for x in range(size)] \
            if bits == 8 else None

    def corners_transparent(self):
        s = self.width
        return all(self.transparent[i] for i in (0, s - 1, s * (s - 1), s * s - 1))

    def coverage(self):
        return self.transparent.count(False) / len(self.transparent)

    def mean_colour(self):
        shown = [c for c, t in zip(self.colours, self.transparent) if not t]
        return tuple(sum(c[i] for c in shown) / len(shown) for i in range(3))


class Resources(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.pe, cls.resources = load_resources(exe_path)

    def resource(self, kind, item, language):
        languages = self.resources.get((kind, item), {})
        self.assertEqual(list(languages), [language], f"languages of resource {kind}/{item}")
        return languages[language]

    def test_holds_exactly_these_resources(self):
        expected = {(RT_ICON, i) for i in range(1, 8)} | {(RT_GROUP_ICON, EXE_ICON), (RT_GROUP_ICON, WINDOW_ICON),
                                                          (RT_VERSION, 1), (RT_MANIFEST, 1)}
        self.assertEqual(set(self.resources), expected)

    def check_image(self, entry, size, bits, image_id):
        w, h, colours, planes, entry_bits, length, entry_id = entry
        self.assertEqual((w, h, colours, planes, entry_bits, entry_id), (size, size, 0, 1, bits, image_id))
        data = self.resource(RT_ICON, image_id, NEUTRAL)
        self.assertFalse(data.startswith(b"\x89PNG"), "a PNG image, not a bitmap")
        self.assertEqual(length, len(data))
        image = Bitmap(data)
        self.assertEqual((image.header_size, image.width, image.height, image.planes, image.bits, image.compression),
                         (40, size, 2 * size, 1, bits, 0), "BITMAPINFOHEADER, uncompressed, with its mask")
        self.assertEqual(image.length, image.expected_length, "colour rows and a 1-bit mask, nothing else")
        self.assertTrue(image.corners_transparent(), "a transparent background")
        self.assertTrue(0.3 < image.coverage() < 0.9, f"coverage {image.coverage():.2f}")
        return image

    def test_executable_icon(self):
        entries = group_entries(self.resource(RT_GROUP_ICON, EXE_ICON, NEUTRAL))
        self.assertEqual(len(entries), len(EXE_IMAGES))
        images = {}
        for entry, (size, bits, image_id) in zip(entries, EXE_IMAGES):
            with self.subTest(image=image_id):
                image = images[size, bits] = self.check_image(entry, size, bits, image_id)
                r, g, b = image.mean_colour()
                self.assertGreater(b, max(r, g) + 40, "lavender blue")
                if bits == 8:
                    self.assertEqual((image.colours_used, len(image.palette)), (0, 256))
                    shown = {i for i, t in zip(image.indices, image.transparent) if not t}
                    self.assertGreater(len(shown), 16, "a picture of more than 16 colours")
                    # Under a set mask bit, a black pixel leaves the screen as it is.
                    self.assertTrue(all(c[:3] == (0, 0, 0) for c, t in zip(image.colours, image.transparent) if t))
                else:
                    alphas = [c[3] for c in image.colours]
                    self.assertTrue(any(0 < a < 255 for a in alphas), "anti-aliased edges in the alpha")
                    self.assertEqual(image.transparent, [a < 128 for a in alphas], "the mask follows the alpha")
        for size in (48, 32, 16):
            with self.subTest(size=size):
                self.assertEqual(images[size, 8].transparent, images[size, 32].transparent,
                                 "both depths show the same picture")

    def test_window_icon(self):
        entries = group_entries(self.resource(RT_GROUP_ICON, WINDOW_ICON, NEUTRAL))
        self.assertEqual(len(entries), 1)
        image = self.check_image(entries[0], *WINDOW_IMAGE)
        self.assertTrue(all(c[:3] == (0, 0, 0) for c, t in zip(image.colours, image.transparent) if t))
        r, g, b = image.mean_colour()
        self.assertGreater(r, b + 40, "a warm picture, unlike the executable's gear")

    def test_version_record(self):
        self.resource(RT_VERSION, 1, CHINESE_PRC)
        fixed = self.pe.VS_FIXEDFILEINFO[0]
        self.assertEqual(
            (fixed.Signature, fixed.FileVersionMS, fixed.FileVersionLS, fixed.ProductVersionMS,
             fixed.ProductVersionLS, fixed.FileFlagsMask, fixed.FileFlags, fixed.FileOS, fixed.FileType,
             fixed.FileSubtype, fixed.FileDateMS, fixed.FileDateLS),
            (0xFEEF04BD, 0x00010000, 0, 0x00010000, 0, 0x3F, 0, 0x4, 0x1, 0, 0, 0))
        blocks = self.pe.FileInfo[0]
        self.assertEqual([block.Key for block in blocks], [b"StringFileInfo", b"VarFileInfo"])
        tables = blocks[0].StringTable
        self.assertEqual([table.LangID for table in tables], [b"080404B0"])
        strings = [(key.decode(), value.decode()) for key, value in tables[0].entries.items()]
        self.assertEqual(strings, [
            ("CompanyName", "Quorrin"),
            ("ProductName", "Brimwell 控件注册工具"),
            ("FileVersion", "1.0.0"),
            ("ProductVersion", "1.0.0"),
            ("InternalName", "Brimwell"),
            ("OriginalFilename", "Brimwell.exe"),
        ])
        self.assertEqual([var.entry for var in blocks[1].Var], [{b"Translation": "0x0804 0x04b0"}])

    def test_manifest(self):
        data = self.resource(RT_MANIFEST, 1, NEUTRAL)
        with open(manifest_path, "rb") as source:
            self.assertEqual(data, source.read(), "the manifest file, embedded unchanged")
        root = ET.fromstring(data)
        ns = {"v1": "urn:schemas-microsoft-com:asm.v1", "v3": "urn:schemas-microsoft-com:asm.v3",
              "c": "urn:schemas-microsoft-com:compatibility.v1",
              "ws05": "http://schemas.microsoft.com/SMI/2005/WindowsSettings",
              "ws16": "http://schemas.microsoft.com/SMI/2016/WindowsSettings"}
        controls = root.find("v1:dependency/v1:dependentAssembly/v1:assemblyIdentity", ns).attrib
        self.assertEqual((controls["name"], controls["version"], controls["publicKeyToken"]),
                         ("Microsoft.Windows.Common-Controls", "6.0.0.0", "6595b64144ccf1df"))
        level = root.find("v3:trustInfo/v3:security/v3:requestedPrivileges/v3:requestedExecutionLevel", ns)
        self.assertEqual((level.get("level"), level.get("uiAccess")), ("asInvoker", "false"))
        systems = {os.get("Id") for os in root.findall("c:compatibility/c:application/c:supportedOS", ns)}
        self.assertEqual(systems, {"{e2011457-1546-43c5-a5fe-008deee3d3f0}", "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",
                                   "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}", "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",
                                   "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"})
        settings = root.find("v3:application/v3:windowsSettings", ns)
        self.assertEqual(settings.find("ws05:dpiAware", ns).text, "true")
        self.assertEqual(settings.find("ws16:dpiAwareness", ns).text, "system")


def preview(path):
    """The executable's six images and the window's icon, side by side, at
    their own size and magnified six times, on a checkerboard."""
    from PIL import Image

    _, resources = load_resources(exe_path)
    images = []
    for image_id in [i for _, _, i in EXE_IMAGES] + [WINDOW_IMAGE[2]]:
        bitmap = Bitmap(resources[RT_ICON, image_id][NEUTRAL])
        picture = Image.new("RGBA", (bitmap.width, bitmap.width))
        # Shown as the system shows them: by alpha where there is one, else by the mask.
        picture.putdata([c if bitmap.bits == 32 else (0, 0, 0, 0) if t else c
                         for c, t in zip(bitmap.colours, bitmap.transparent)])
        images.append(picture)
    zoom, gap = 6, 12
    width = sum(i.width * zoom + gap for i in images) + gap
    sheet = Image.new("RGBA", (width, 48 * zoom + 48 + 3 * gap), (255, 255, 255, 255))
    for y in range(0, sheet.height, 8):
        for x in range(0, width, 8):
            if (x + y) // 8 % 2:
                sheet.paste((224, 224, 232, 255), (x, y, x + 8, y + 8))
    x = gap
    for image in images:
        sheet.alpha_composite(image, (x, gap))
        sheet.alpha_composite(image.resize((image.width * zoom,) * 2, Image.NEAREST), (x, 48 + 2 * gap))
        x += image.width * zoom + gap
    sheet.save(path)


if __name__ == "__main__":
    exe_path, manifest_path = sys.argv[1], sys.argv[2]
    if "--preview" in sys.argv:
        preview(sys.argv[sys.argv.index("--preview") + 1])
        sys.exit(0)
    unittest.main(argv=sys.argv[:1], verbosity=2)
