Post-process pass: shows the canvas sharply, one texel per canvas pixel
(the canvas texture filters by nearest pixel), with values clamped to 0..1.
Where the canvas pixel is black, transparent or opaque alike, nothing is
drawn, so that text drawn into the frame before the pass shows through.

!vs
#version 120
attribute vec3 Position;   // corner of the full-screen quad, clip space
attribute vec2 Uv;         // its texture coordinate
varying vec2 v_uv;

void main() {
    v_uv = Uv;
    gl_Position = vec4(Position, 1.0);
}

!fs
#version 120
uniform sampler2D Tex0;    // the canvas
varying vec2 v_uv;

void main() {
    vec3 c = clamp(texture2D(Tex0, v_uv).rgb, 0.0, 1.0);
    if (c.r + c.g + c.b <= 0.0) discard;
    gl_FragColor = vec4(c, 1.0);
}
