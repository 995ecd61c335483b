"""The game's Mincho: Noto Serif CJK JP SemiBold, cut down to what the game can show.

Debian ships it in a collection of five faces; the Japanese face is taken out
and subset to the kana, the first- and second-grade kanji, ASCII and the texts
of the screens. The font keeps its CFF outlines, which FreeType reads under any
file name. The licence (SIL Open Font License 1.1) goes beside it.
"""

import re

from fontTools import subset
from fontTools.ttLib import TTCollection

from common import ASSETS, JP_FACE, SERIF_SEMIBOLD

DEBIAN_COPYRIGHT = "/usr/share/doc/fonts-noto-cjk-extra/copyright"
FONT_NAME = "Yu Mincho Demibold.ttf"  # the name the game asks for

GRADE1 = (
    "一右雨円王音下火花貝学気九休玉金空月犬見五口校左三山子四糸字耳七車手十出女小上森人水正生青夕石赤千川先早草足村"
    "大男竹中虫町天田土二日入年白八百文木本名目立力林六"
)
GRADE2 = (
    "引羽雲園遠何科夏家歌画回会海絵外角楽活間丸岩顔汽記帰弓牛魚京強教近兄形計元言原戸古午後語工公広交光考行高黄合"
    "谷国黒今才細作算止市矢姉思紙寺自時室社弱首秋週春書少場色食心新親図数西声星晴切雪船線前組走多太体台地池知茶昼"
    "長鳥朝直通弟店点電刀冬当東答頭同道読内南肉馬売買麦半番父風分聞米歩母方北毎妹万明鳴毛門夜野友用曜来里理話"
)
# Texts the screens set in this font, and a few the dialogs and notices use.
SCREEN_TEXTS = (
    "ひらがな カタカナ 基本となる漢字 残り 設定 基本設定 プレイヤー1のスコアのリセット プレイヤー2のスコアのリセット 戻る "
    "プレイヤーの記録を消しますか？ 記録を消しました Playストアにジャンプしました Playストアのページを開けませんでした "
    "ブラウザで開きました： このページは表示できません。 閉じる のびた点 手習 "
)


def characters():
    chars = set(chr(c) for c in range(0x20, 0x7F))
    chars |= set(chr(c) for c in range(0x3041, 0x3097))  # hiragana
    chars |= set(chr(c) for c in range(0x309B, 0x309F))
    chars |= set(chr(c) for c in range(0x30A1, 0x30FB))  # katakana
    chars |= set(chr(c) for c in range(0x30FC, 0x30FF))
    chars |= set(chr(c) for c in range(0xFF01, 0xFF5F))  # full-width ASCII
    chars |= set("　、。〃々〆〇「」『』【】〔〕（）・ー〜…‥！？：；／＝※○●◎△□☆★→←↑↓")
    chars |= set(GRADE1) | set(GRADE2) | set(SCREEN_TEXTS)
    assert len(GRADE1) == 80 and len(GRADE2) == 160, (len(GRADE1), len(GRADE2))
    return "".join(sorted(chars))


def licence_text():
    """The SIL Open Font License 1.1 as Debian's copyright file carries it."""
    text = open(DEBIAN_COPYRIGHT, encoding="utf-8").read()
    body = re.search(r"^License: SIL-1\.1\n((?: .*\n)+)", text, re.M | re.S)
    lines = []
    for line in body.group(1).splitlines():
        line = line[1:]
        lines.append("" if line == "." else line)
    return "\n".join(lines).strip() + "\n"


def generate():
    folder = ASSETS / "fonts"
    folder.mkdir(parents=True, exist_ok=True)
    face = TTCollection(str(SERIF_SEMIBOLD)).fonts[JP_FACE]
    face.recalcTimestamp = False  # keep the source's date, so reruns write the same file
    options = subset.Options()
    options.layout_features = ["kern", "palt", "vert", "vkrn", "liga", "locl"]
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.hinting = False
    options.desubroutinize = True
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=characters())
    subsetter.subset(face)
    face.save(str(folder / FONT_NAME))
    copyright_line = face["name"].getDebugName(0)
    (folder / "OFL.txt").write_text(
        f"{FONT_NAME} is a subset of Noto Serif CJK JP SemiBold.\n{copyright_line}\n\n" + licence_text(), encoding="utf-8"
    )


if __name__ == "__main__":
    generate()
