Bitmap font: one character cell.  The cell quad is moved onto its cell by
subtracting Pos; the glyph is the texel at Uv + Ofs in the 16 x 16 glyph
grid.  Ink (bright texels) is drawn in Col; the paper around it is left
undrawn, so text lies over whatever the frame holds.

!vs
#version 120
attribute vec3 Position;   // corner of the cell quad at the origin
attribute vec2 Uv;         // its texture coordinate within one glyph
uniform vec2 Ofs;          // the glyph's bottom-left corner in the grid
uniform vec2 Pos;          // the cell's bottom-left corner, negated
varying vec2 v_uv;

void main() {
    v_uv = Uv + Ofs;
    gl_Position = vec4(Position.xy - Pos, 0.0, 1.0);
}

!fs
#version 120
uniform sampler2D Tex0;    // the glyph grid
uniform vec4 Col;          // the text colour
varying vec2 v_uv;

void main() {
    vec4 t = texture2D(Tex0, v_uv);
    if (max(t.r, max(t.g, t.b)) < 0.5) discard;
    gl_FragColor = vec4(t.rgb * Col.rgb, Col.a);
}
