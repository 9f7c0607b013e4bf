// Prints places/foldtable.inc: for each Latin letter with a diacritic (and the few Latin
// letters that are written out in ASCII, such as ß or ø), the lower-case ASCII text that
// searching compares it as. Run with node and redirect to places/foldtable.inc.
const spelledOut = {
  'ß': 'ss', 'æ': 'ae', 'œ': 'oe', 'ø': 'o', 'đ': 'd', 'ð': 'd', 'þ': 'th', 'ł': 'l', 'ħ': 'h',
  'ı': 'i', 'ŧ': 't', 'ĸ': 'q', 'ŀ': 'l', 'ŋ': 'n', 'ſ': 's', 'ƒ': 'f', 'ɓ': 'b', 'ɗ': 'd',
  'ƙ': 'k', 'ƴ': 'y', 'ə': 'e', 'ǝ': 'e', 'ɛ': 'e', 'ɔ': 'o', 'ʻ': "'", 'ʼ': "'", '‘': "'",
  '’': "'", 'ʿ': "'", 'ʾ': "'", '´': "'", '`': "'", '–': ' ', '—': ' ',
};
const ranges = [[0xc0, 0x24f], [0x2bb, 0x2bf], [0x1e00, 0x1eff], [0x2013, 0x2014], [0x2018, 0x2019]];
const rows = [];
for (const [first, last] of ranges) {
  for (let cp = first; cp <= last; ++cp) {
    if (cp === 0xd7 || cp === 0xf7) continue;  // × and ÷
    const ch = String.fromCodePoint(cp);
    let out = '';
    for (const part of ch.toLowerCase().normalize('NFD')) {
      if (/\p{M}/u.test(part)) continue;
      out += spelledOut[part] ?? part;
    }
    if (/^[\x20-\x7e]+$/.test(out)) rows.push(`    {0x${cp.toString(16).toUpperCase().padStart(4, '0')}, "${out.replace(/["\\]/g, '\\$&')}"},`);
  }
}
console.log('// Made by tools/make-fold-table.mjs; sorted by code point.');
console.log(rows.join('\n'));
