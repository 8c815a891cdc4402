#version 330 core
// Colour adjustments, channel mixer and vignette of the post-processing volumes.
in vec2 vUV;

uniform sampler2D uScene;
uniform float uExposure;     // multiplier, 2^stops
uniform float uContrast;     // 1 leaves the picture as it is
uniform vec3 uColorFilter;
uniform float uHueShift;     // turns, -0.5 to 0.5
uniform float uSaturation;   // 1 leaves the picture as it is
uniform mat3 uMixer;         // output channel from the input channels
uniform vec3 uVignetteColor;
uniform vec2 uVignetteCenter;
uniform float uVignetteIntensity;
uniform float uVignetteSmoothness;
uniform bool uVignetteRounded;
uniform float uAspect;       // width over height of the view

out vec4 fragColor;

vec3 rgbToHsv(vec3 c) {
    vec4 K = vec4(0.0, -1.0 / 3.0, 2.0 / 3.0, -1.0);
    vec4 p = mix(vec4(c.bg, K.wz), vec4(c.gb, K.xy), step(c.b, c.g));
    vec4 q = mix(vec4(p.xyw, c.r), vec4(c.r, p.yzx), step(p.x, c.r));
    float d = q.x - min(q.w, q.y);
    return vec3(abs(q.z + (q.w - q.y) / (6.0 * d + 1e-10)), d / (q.x + 1e-10), q.x);
}

vec3 hsvToRgb(vec3 c) {
    vec3 p = abs(fract(c.xxx + vec3(1.0, 2.0 / 3.0, 1.0 / 3.0)) * 6.0 - 3.0);
    return c.z * mix(vec3(1.0), clamp(p - 1.0, 0.0, 1.0), c.y);
}

void main() {
    vec3 c = texture(uScene, vUV).rgb * uExposure;
    c = (c - 0.5) * uContrast + 0.5;
    c = max(c, 0.0) * uColorFilter;
    if (uHueShift != 0.0) {
        vec3 hsv = rgbToHsv(clamp(c, 0.0, 1.0));
        hsv.x = fract(hsv.x + uHueShift);
        c = hsvToRgb(hsv);
    }
    float luma = dot(c, vec3(0.2126, 0.7152, 0.0722));
    c = mix(vec3(luma), c, uSaturation);
    c = uMixer * c;
    if (uVignetteIntensity > 0.0) {
        vec2 d = (vUV - uVignetteCenter) * 2.0;
        if (uVignetteRounded) d.x *= uAspect;
        // 0 at the centre, 1 at the middle of an edge; the smoothness widens the dark band.
        float r = length(d);
        float falloff = pow(clamp(r / 1.41421356, 0.0, 1.0), mix(6.0, 1.5, uVignetteSmoothness));
        float amount = clamp(uVignetteIntensity * 3.0 * falloff, 0.0, 1.0);
        c = mix(c, c * uVignetteColor, amount);
    }
    fragColor = vec4(clamp(c, 0.0, 1.0), 1.0);
}
